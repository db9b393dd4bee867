/*
 * Filters a table of scales by root, type and typed text, where an empty criterion lets everything
 * through, then arranges what is left. searchScales() walks the scales in their stored order and
 * has matchesText() compare the text with the terms of getSearchTerms() and with the type's
 * styles. At most one rearrangement follows: sortForLetterB() sorts the whole list, while
 * putMinorAfterMajor() moves a single entry and relies on the stored order.
 */
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"

#include <algorithm>

namespace Orvanta::Core::MusicTheory
{
namespace
{
constexpr std::size_t notesInPentatonicScale = 5;

/** Where the minor scale stands among the scales of a root, which begin with the major scale. */
constexpr std::ptrdiff_t positionOfMinorScale = 5;

/** The texts under which a scale is found. */
juce::StringArray getSearchTerms(const Scale& scale, bool isLookingForNote)
{
    const auto& typeName = scale.getScaleType()->getName();
    juce::StringArray terms;

    for (const auto& root : { scale.getRoot()->getSharpName(), scale.getRoot()->getFlatName() })
    {
        // A note is compared with root names alone: the note A would otherwise also find C Major,
        // by the a in the type's name.
        if (isLookingForNote)
            terms.add(root);
        else if (scale.getNotes().size() == notesInPentatonicScale)
            terms.add(root + " pentatonic");
        else
            terms.addArray({ root + " " + typeName, root + typeName });
    }

    return terms;
}

bool matchesText(const Scale& scale, const juce::String& text, bool isNoteName)
{
    return std::ranges::any_of(getSearchTerms(scale, isNoteName),
                               [&](const auto& term) { return term.containsIgnoreCase(text); })
           || std::ranges::any_of(scale.getScaleType()->getStyles(),
                                  [&](const auto& style) { return style.startsWithIgnoreCase(text); });
}

/** A "b" also finds every flat, so the scales on B are brought to the top. */
void sortForLetterB(ScaleList& scales)
{
    std::ranges::sort(scales, std::greater {},
                      [](const ScalePtr& scale)
                      {
                          // In descending order true comes before false, then higher priorities
                          // come first; the name, also descending, settles ties.
                          return std::tuple(scale->getRoot()->getName().startsWithIgnoreCase("B"),
                                            scale->getScaleType()->getPriority(), scale->getName());
                      });
}

void putMinorAfterMajor(ScaleList& scales)
{
    if (std::ssize(scales) <= positionOfMinorScale)
        return;

    const auto minor = scales.begin() + positionOfMinorScale;
    // Entries 0 1 2 3 4 5 become 0 5 1 2 3 4; later ones stay where they are.
    std::rotate(scales.begin() + 1, minor, minor + 1);
}
} // namespace

ScaleList ScalesData::searchScales(const juce::String& rootName, const juce::String& typeName,
                                   const juce::String& text) const
{
    const auto root = NotesData::getInstance()->getNote(rootName);
    const auto isNoteName = NotesData::getInstance()->getNote(text) != nullptr;
    ScaleList found;

    for (const auto& scale : scales)
    {
        if ((rootName.isEmpty() || scale->getRoot() == root)
            && (typeName.isEmpty() || scale->getScaleType()->getName() == typeName)
            && (text.isEmpty() || matchesText(*scale, text, isNoteName)))
            found.push_back(scale);
    }

    // A type filter, or a text that is no note, can leave another scale at position 5, so the
    // minor scale is moved only without them.
    if (text.startsWithIgnoreCase("b"))
        sortForLetterB(found);
    else if (typeName.isEmpty() && (text.isEmpty() || isNoteName))
        putMinorAfterMajor(found);

    return found;
}
} // namespace Orvanta::Core::MusicTheory
