/*
 * Derives what a scale type shows and answers from its definition. The constructor works out the
 * intervals, numerals and family labels once, and the two queries read the definition afresh.
 */
#include "core/music_theory/ScaleType.h"

#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/ChordTypeData.h"

namespace Orvanta::Core::MusicTheory
{
namespace
{
constexpr std::array modalFamilies { "major", "harmonic major", "harmonic minor", "melodic minor" };

juce::StringArray romanNumeralsOf(const juce::StringArray& formula)
{
    juce::StringArray numerals;

    for (const auto& degree : formula)
        numerals.add(TheoryNames::romanNumeralOfDegree(TheoryNames::numberOfDegree(degree)));

    return numerals;
}

juce::String capitalised(const juce::String& text)
{
    return text.substring(0, 1).toUpperCase() + text.substring(1);
}

juce::String ordinal(int number)
{
    constexpr std::array suffixes { "th", "st", "nd", "rd" };
    // The tens digit decides first: 11 and 112 take "th", while 22 goes by its last digit and
    // takes "nd".
    const auto isTeen = number % 100 / 10 == 1;
    const auto lastDigit = static_cast<std::size_t>(number % 10);

    return juce::String(number) + suffixes[isTeen || lastDigit >= suffixes.size() ? 0 : lastDigit];
}
} // namespace

// Members are initialised in the order of their declaration, so the definition must stay declared
// first and parentScaleName before modeLabel, which is built from it.
ScaleType::ScaleType(Definition definitionToUse)
    : definition(std::move(definitionToUse)),
      intervals(ChordTypeData::formulaToIntervals(definition.formula)),
      romanNumerals(romanNumeralsOf(definition.formula)),
      parentScaleName(capitalised(definition.parentScale)),
      modeLabel(parentScaleName + "  " + ordinal(definition.degree))
{
}

// The first degree with a 3 in its name settles it, so "b3" ahead of "3" is minor, and "bb3" is
// not.
bool ScaleType::isMinor() const
{
    for (const auto& degree : definition.formula)
        if (degree.containsChar('3'))
            return degree == "b3";

    return false;
}

bool ScaleType::isInModalFamily() const
{
    return std::ranges::any_of(modalFamilies, [this](const char* family) { return definition.parentScale == family; });
}
} // namespace Orvanta::Core::MusicTheory
