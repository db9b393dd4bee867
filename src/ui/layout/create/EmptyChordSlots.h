#pragma once

#include "ui/style/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace Orvanta::UI::Layout
{
/** The faint pads behind the chords of a Create row: one for each of its first eight slots that the lane reaches. */
inline void paintEmptyChordSlots(juce::Graphics& g, juce::Rectangle<float> lane, float slotWidth, float stripWidth)
{
    constexpr int slots = 8;
    constexpr float height = 50.0f;
    constexpr float corner = 4.0f;

    if (slotWidth <= 0.0f)
        return;

    g.setColour(Style::Palette::whiteAt5);
    auto x = 0.0f;

    for (int step = 0; step < slots && x < stripWidth; ++step, x += slotWidth)
        g.fillRoundedRectangle(x + 1.0f, lane.getY() + 1.0f, std::max(slotWidth - 2.0f, 0.0f), height, corner);
}
} // namespace Orvanta::UI::Layout
