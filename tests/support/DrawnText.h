#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Orvanta::Testing
{
/** A run of characters that a paint drew, as read back from its glyphs. */
struct DrawnText
{
    juce::String text;

    /** Where its first glyph and its last glyph stand, in the component's coordinates. */
    float x = 0.0f;
    float lastX = 0.0f;
};

/** What the component's own paint draws as text, read from the glyphs it draws rather than from the strings it meant:
    a label cut to its box shows here as the characters that remain. Glyphs closer than `joinWithin` pixels to the one
    before them join one run. Digits, letters, '.' and ',' are read; any other glyph reads as '?'. */
std::vector<DrawnText> drawnTexts(juce::Component& component, float joinWithin = 12.0f);

/** The marks that the component's own paint makes in the part `area` of it, in the component's coordinates. */
struct DrawnMarks
{
    /** The ink of each glyph: the bounds of its outline where it was drawn. */
    std::vector<juce::Rectangle<float>> glyphs;

    /** Each rectangle filled at fractional bounds, as the ticks of a ruler are; not those filled in whole pixels. */
    std::vector<juce::Rectangle<float>> rectangles;
};

DrawnMarks drawnMarks(juce::Component& component, juce::Rectangle<int> area);
} // namespace Orvanta::Testing
