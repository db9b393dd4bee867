#pragma once

#include "ui/components/buttons/IconButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Orvanta::UI::Components
{
/** A caption and a pill with a minus and a plus: each click reports one step down or up to the owner, which keeps the
    value. Message thread only. */
class PlusMinusModifier final : public juce::Component
{
public:
    /** The caption's width; the pill follows it. Lay the control out at least this wide plus the pill. */
    static constexpr int labelWidth = 41;
    static constexpr int pillWidth = 85;

    explicit PlusMinusModifier(const juce::String& caption);

    /** Called with -1 or +1. */
    std::function<void(int delta)> onStep;

    juce::Button& getMinusButton() { return minusButton; }
    juce::Button& getPlusButton() { return plusButton; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label label;
    IconButton minusButton;
    IconButton plusButton;
};
} // namespace Orvanta::UI::Components
