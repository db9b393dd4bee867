#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** The left or right arrow of a stepping control: its picture drawn 7 x 11 in the middle of its slot, lit while the
    pointer is on it. Message thread only. */
class ArrowButton final : public juce::Button
{
public:
    enum class Direction
    {
        left,
        right
    };

    explicit ArrowButton(Direction direction);

    void paintButton(juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    juce::Image off;
    juce::Image on;
};
} // namespace Orvanta::UI::Components
