#pragma once

#include <juce_graphics/juce_graphics.h>

/** The typefaces that every view writes with. Each is read from the program once, on first use, and kept until the
    process ends; the fonts come at JUCE's default height, for callers to size with `withPointHeight`. Any thread. */
namespace Orvanta::UI::Style
{
/** The default text face. */
juce::Font getMediumTypeface();

/** Button texts and messages. */
juce::Font getRegularTypeface();

/** Titles. */
juce::Font getSemiBoldTypeface();

/** Musical signs: naturals, sharps and flats. */
juce::Font getMusicTypeface();
} // namespace Orvanta::UI::Style
