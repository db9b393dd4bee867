#pragma once

#include <juce_graphics/juce_graphics.h>

/* The colours and measures that the scanner's panels share. */
namespace Dialogs::Style
{
inline const juce::Colour backgroundColour { 0xff1d1d1d };
inline const juce::Colour textColour { 0xffffffff };
inline const juce::Colour buttonColour { 0xff333333 };
inline const juce::Colour accentColour = textColour;
inline const juce::Colour outlineColour { 0x33ffffff };
inline const juce::Colour crossColour { 0xff808080 };

constexpr float secondaryAlpha = 0.8f;
constexpr float cornerSize = 5.0f;

constexpr int windowWidth = 512;
constexpr int windowHeight = 330;
constexpr int marginX = 25;
constexpr int marginY = 15;
constexpr int toggleInset = 15;
constexpr int spacing = 15;
constexpr int barHeight = 15;
constexpr int buttonHeight = 30;
} // namespace Dialogs::Style
