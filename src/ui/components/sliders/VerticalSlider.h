#pragma once

#include "core/parameters/IAttachment.h"
#include "core/parameters/controls/SliderAttachment.h"
#include "ui/base/ControlAttachedLabelEmitter.h"
#include "ui/components/drag/ContinuousDrag.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Orvanta::UI::Components
{
/** A fader bound to a parameter, whose caption turns into the value while the pointer is on it. A drag over the
    track's height covers the range, three times that with Shift; a double-click or Alt-click resets to the default.
    Message thread only. */
class VerticalSlider final : public juce::Slider, public Utility::ControlAttachedLabelEmitter
{
public:
    VerticalSlider(std::shared_ptr<Core::Parameters::IAttachment> attachment, const juce::String& name);
    ~VerticalSlider() override;

    // Listeners to the value and to the caption alike.
    using juce::Slider::addListener;
    using juce::Slider::removeListener;
    using Utility::ControlAttachedLabelEmitter::addListener;
    using Utility::ControlAttachedLabelEmitter::removeListener;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void resized() override;
    void valueChanged() override;
    void valueTextEntered(const juce::String& text) override;

    /** The fader's drawing: a thin track, the value line and a round thumb. */
    class VerticalSliderLnf final : public juce::LookAndFeel_V4
    {
    public:
        void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                              float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                              juce::Slider& slider) override;
        juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;
    };

private:
    void setDragDistance();
    int dragDistance() const;
    std::optional<juce::String> valueText() const;

    std::shared_ptr<Core::Parameters::IAttachment> attachment;
    std::unique_ptr<Core::Parameters::SliderAttachment> sliderAttachment;
    VerticalSliderLnf lnf;
    bool fineDrag = false;
    ContinuousDrag continuousDrag { -1.0f };
    float fineDragDistance = 600.0f;
    float normalDragDistance = 200.0f;
};
} // namespace Orvanta::UI::Components
