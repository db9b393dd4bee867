#pragma once

#include "core/music_theory/Handles.h"

#include <juce_core/juce_core.h>

namespace Orvanta::UI::Layout
{
/** One scale of a ScaleList, with the texts its row shows. A plain value. */
struct ScaleListEntry
{
    ScaleListEntry() = default;
    ScaleListEntry(Core::MusicTheory::ScalePtr scale, const juce::String& name, const juce::String& noteMatch,
                   const juce::String& chordMatch, const juce::String& mode, const juce::String& moods);

    /** "C min pent" finds "C Minor Pentatonic": the search looks in the name, in its flat and sharp spellings, in the
        type's other names, in the parts of a name with a "/", and tries the usual short forms of the words. */
    bool matches(const juce::String& searchText) const;

    /** Whether the name, or its flat or sharp spelling, begins with the text, ignoring case. */
    bool startsWith(const juce::String& searchText) const;

    /** The tooltip of the row: "Scale Notes : " and the spelled notes. */
    juce::String getNotesText() const;

    Core::MusicTheory::ScalePtr scale;
    juce::String name;
    /** What a plain list search looks in: the name. */
    juce::String text;
    juce::String noteMatch;
    juce::String chordMatch;
    juce::String mode;
    juce::String moods;
};

/** The styles "dark", "minor" as "DARK · MINOR". */
juce::String joinMoods(const juce::StringArray& styles);
} // namespace Orvanta::UI::Layout
