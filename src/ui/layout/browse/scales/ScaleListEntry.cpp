/*
 * Decides whether a scale answers a search text, and builds some of the texts that its row shows.
 * A match is sought from the narrow to the broad and stops at the first hit: the scale's own
 * spellings, the parts of a name with a slash, the root joined to the type's other names, and last
 * the short forms. The comparisons ignore case, the short forms by lowering both sides first.
 */
#include "ui/layout/browse/scales/ScaleListEntry.h"

#include "core/music_theory/Note.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/ScaleType.h"

#include <array>
#include <utility>

namespace Orvanta::UI::Layout
{
namespace
{
/** The short forms people type, and the words of the scale names they stand for; "m" last, as it is in the others. */
const std::array<std::pair<juce::String, juce::String>, 7> shortForms { {
    { "min", "minor" },
    { "maj", "major" },
    { "dom", "dominant" },
    { "dim", "diminished" },
    { "aug", "augmented" },
    { "sus", "suspended" },
    { "m", "minor" },
} };

// The pieces of "Ionian / Major" are "Ionian " and " Major"; the trim lets "maj" match the second.
bool anyPieceStartsWith(const juce::String& name, const juce::String& text)
{
    juce::StringArray pieces;
    pieces.addTokens(name, "/", "");
    for (const auto& piece : pieces)
        if (piece.trim().startsWithIgnoreCase(text))
            return true;
    return false;
}

bool matchesShortForms(const juce::String& text, const juce::String& name, const juce::String& flat,
                       const juce::String& sharp)
{
    const auto lowerText = text.toLowerCase();
    const auto lowerName = name.toLowerCase();
    const auto lowerFlat = flat.toLowerCase();
    const auto lowerSharp = sharp.toLowerCase();
    const auto inAnyName = [&](const juce::String& candidate)
    { return lowerName.contains(candidate) || lowerFlat.contains(candidate) || lowerSharp.contains(candidate); };

    for (const auto& [shortForm, longForm] : shortForms)
    {
        if (lowerText.endsWith(shortForm))
        {
            // "cm" ends with "m", which leaves the stem "c": "cminor" is not in "c minor
            // pentatonic", but the second candidate, "c minor", is. For "c min" the stem keeps its
            // space, so the first candidate fits.
            const auto stem = lowerText.upToFirstOccurrenceOf(shortForm, false, false);
            for (const auto& candidate : { stem + longForm, stem + " " + longForm })
            {
                if (inAnyName(candidate))
                    return true;
                if (name.contains("/") && anyPieceStartsWith(lowerName, candidate))
                    return true;
            }
        }

        // For a short form inside the text: "c min pent" becomes "c minor pent", which "c minor
        // pentatonic" contains.
        if (lowerText.contains(shortForm) && inAnyName(lowerText.replace(shortForm, longForm)))
            return true;

        // The other way round, the name is shortened: "c minor pentatonic" becomes "c min
        // pentatonic" and is searched for the text as typed.
        if (lowerName.contains(longForm) && lowerName.replace(longForm, shortForm).contains(lowerText))
            return true;
    }
    return false;
}
} // namespace

ScaleListEntry::ScaleListEntry(Core::MusicTheory::ScalePtr scaleToShow, const juce::String& nameText,
                               const juce::String& noteMatchText, const juce::String& chordMatchText,
                               const juce::String& modeText, const juce::String& moodsText)
    : scale(std::move(scaleToShow)),
      name(nameText),
      text(nameText),
      noteMatch(noteMatchText),
      chordMatch(chordMatchText),
      mode(modeText),
      moods(moodsText)
{
}

bool ScaleListEntry::startsWith(const juce::String& searchText) const
{
    if (name.startsWithIgnoreCase(searchText))
        return true;
    return scale != nullptr
           && (scale->getFlatName().startsWithIgnoreCase(searchText)
               || scale->getSharpName().startsWithIgnoreCase(searchText));
}

bool ScaleListEntry::matches(const juce::String& searchText) const
{
    // Without a scale there is nothing to match here, though startsWith can still find such an
    // entry by its name.
    if (scale == nullptr)
        return false;

    const auto& scaleName = scale->getName();
    const auto& flat = scale->getFlatName();
    const auto& sharp = scale->getSharpName();

    if (scaleName.containsIgnoreCase(searchText) || flat.containsIgnoreCase(searchText)
        || sharp.containsIgnoreCase(searchText))
        return true;

    if (scaleName.contains("/") && anyPieceStartsWith(scaleName, searchText))
        return true;

    if (const auto& type = scale->getScaleType(); type != nullptr && scale->getRoot() != nullptr)
    {
        // Each other name is tried after every spelling of the root: with the root "C" and the
        // name "Aeolian", "c aeo" is a hit.
        const auto& root = *scale->getRoot();
        for (const auto& alternative : type->getAltNames())
            for (const auto* rootName : { &root.getName(), &root.getFlatName(), &root.getSharpName() })
                if ((*rootName + " " + alternative).containsIgnoreCase(searchText))
                    return true;
    }

    return matchesShortForms(searchText, scaleName, flat, sharp);
}

juce::String ScaleListEntry::getNotesText() const
{
    const juce::String prefix { "Scale Notes : " };
    if (scale == nullptr)
        return prefix;
    return prefix + scale->getSpelledNoteNamesText().removeCharacters(",");
}

juce::String joinMoods(const juce::StringArray& styles)
{
    // The separator is marked as UTF-8, because a juce::String made from a plain char pointer
    // expects ASCII.
    return styles.joinIntoString(juce::String(juce::CharPointer_UTF8(" \xc2\xb7 "))).toUpperCase();
}
} // namespace Orvanta::UI::Layout
