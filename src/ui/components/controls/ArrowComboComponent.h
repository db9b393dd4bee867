#pragma once

#include "core/parameters/controls/SliderAttachment.h"
#include "core/sequencer/base/ISubject.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** A number between a left and a right arrow, stepped by one per click, optionally bound to a parameter. The slider
    base holds the value and range; its own track and text box never show. Message thread only. */
class ArrowComboComponent final : public juce::Slider, public Core::Sequencer::ISubject
{
public:
    ArrowComboComponent(Core::Parameters::ParameterManager& manager, const juce::String& paramId);
    explicit ArrowComboComponent(std::shared_ptr<Core::Parameters::IAttachment> attachment);
    ~ArrowComboComponent() override;

    /** Each replaces the arrow's or the double-click's own step when set. */
    std::function<void()> onDecrement;
    std::function<void()> onIncrement;
    std::function<void()> onDoubleClick;

    /** A press or drag on the number changes nothing: the arrows, a double-click and the parameter do. */
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override {}
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    juce::Button& getLeftArrow() { return *leftArrow; }
    juce::Button& getRightArrow() { return *rightArrow; }

private:
    ArrowComboComponent();

    void decrement();
    void increment();

    std::shared_ptr<Core::Parameters::SliderAttachment> sliderAttachment;
    std::shared_ptr<Core::Parameters::IAttachment> attachment;
    std::unique_ptr<juce::Button> leftArrow;
    std::unique_ptr<juce::Button> rightArrow;
};
} // namespace Orvanta::UI::Components
