#pragma once

#include "core/parameters/controls/ButtonAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** The small round switch beside a caption, usually bound to a parameter: a disc while on, a ring while off or
    disabled. Message thread only. */
class CircleToggle final : public juce::ToggleButton
{
public:
    /** With an empty id the toggle is bound to nothing. */
    CircleToggle(::ParameterManager& manager, const juce::String& parameterId);
    ~CircleToggle() override;

    /** Places the toggle around the area, keeping the margin clear of the circle. */
    void setBoundsAround(juce::Rectangle<int> area, int margin);

    bool hasAttachment() const { return attachment != nullptr; }

    void paintButton(juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    ::ParameterManager& parameterManager;
    juce::String parameterId;
    std::unique_ptr<Core::Parameters::ButtonAttachment> attachment;
    int margin = 0;
};
} // namespace Orvanta::UI::Components
