#pragma once

#include "core/parameters/IAttachment.h"
#include "core/parameters/controls/SliderAttachment.h"
#include "ui/base/ControlAttachedLabelEmitter.h"
#include "ui/components/drag/ContinuousDrag.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Orvanta::UI::Components
{
/** A knob bound to a parameter, whose caption turns into the value while the pointer is on it. Shift drags finer; a
    double-click or Alt-click resets to the default. Message thread only. */
class RotarySlider final : public juce::Slider, public Utility::ControlAttachedLabelEmitter
{
public:
    /** Where the value arc starts. */
    enum class ArcOrigin
    {
        start,

        /** Straight up, for values around a centre, such as a pan. */
        top,

        end
    };

    static constexpr float normalDragDistance = 250.0f;
    static constexpr float fineDragDistance = 750.0f;

    RotarySlider(std::shared_ptr<Core::Parameters::IAttachment> attachment, const juce::String& name,
                 ArcOrigin arcOrigin);
    ~RotarySlider() override;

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
    void valueChanged() override;
    void valueTextEntered(const juce::String& text) override;

    /** The knob's drawing: two arcs and the turned pointer on the knob picture. */
    class RotarySliderLnf final : public juce::LookAndFeel_V4
    {
    public:
        explicit RotarySliderLnf(ArcOrigin origin);

        void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position, float startAngle,
                              float endAngle, juce::Slider& slider) override;
        juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;

    private:
        juce::Image knobBase;
        juce::Image knobIndicator;
        ArcOrigin arcOrigin;
    };

private:
    juce::String valueText() const;

    std::shared_ptr<Core::Parameters::IAttachment> attachment;
    std::unique_ptr<Core::Parameters::SliderAttachment> sliderAttachment;
    RotarySliderLnf lnf;
    juce::String name;
    bool fineDrag = false;
    ContinuousDrag continuousDrag { 1.0f };
};
} // namespace Orvanta::UI::Components
