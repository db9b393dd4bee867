#pragma once

#include "core/parameters/controls/SliderAttachment.h"
#include "ui/base/ControlAttachedLabelEmitter.h"
#include "ui/components/drag/ContinuousDrag.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ParameterManager;

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{

/** The thin horizontal slider: a black groove, a fill in the track colour (from the middle for a range symmetric
    around zero) and a ringed thumb. Drags are relative; Shift gives a three times finer drag. Its caption, a
    SliderAttachedLabel that the owner places, shows the name at rest and the value while the pointer is on the slider.
    Message thread only. */
class HorizontalSlider final : public juce::Slider, public Utility::ControlAttachedLabelEmitter
{
public:
    /** Bound to the parameter of this id. */
    HorizontalSlider(Plugin::PluginAudioProcessor& processor, ParameterManager& manager, const juce::String& paramId,
                     const juce::String& name);
    /** Not bound: the owner sets range and value. */
    HorizontalSlider(Plugin::PluginAudioProcessor& processor, const juce::String& name);
    /** Bound to a value of the owner's; the caption name is the value's unit. */
    HorizontalSlider(Plugin::PluginAudioProcessor& processor, std::shared_ptr<Core::Parameters::IAttachment> source);
    ~HorizontalSlider() override;

    // The component's name (the caption's is getCaptionName), and listeners to the value and to the caption alike.
    using juce::Component::getName;
    using juce::Slider::addListener;
    using juce::Slider::removeListener;
    using Utility::ControlAttachedLabelEmitter::addListener;
    using Utility::ControlAttachedLabelEmitter::removeListener;

    /** The caption's name at rest: the slider's name, or the unit of its value. */
    const juce::String& getCaptionName() const { return Utility::ControlAttachedLabelEmitter::getName(); }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void resized() override;
    void valueChanged() override;
    void valueTextEntered(const juce::String& text) override;

    int getNormalDistance() const { return normalDistance; }

private:
    class HorizontalSliderLnf final : public juce::LookAndFeel_V4
    {
    public:
        void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                              float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
        juce::Slider::SliderLayout getSliderLayout(juce::Slider&) override;
        int getSliderThumbRadius(juce::Slider&) override { return 7; }
    };

    explicit HorizontalSlider(const juce::String& name);

    void showValue();

    std::shared_ptr<Core::Parameters::SliderAttachment> attachment;
    HorizontalSliderLnf lookAndFeel;
    bool fineDrag = false;
    int fineDistance = 600;
    int normalDistance = 200;
    ContinuousDrag continuousDrag { 1.0f };
};

} // namespace Orvanta::UI::Components
