/*
 * Works out from a formula the intervals of a chord type, the interval lists under which it is
 * recognised, and how incomplete and tense it is. Types from the table get variants, made by
 * dropping optional degrees and lowering compound ones. For loose pitches the second constructor
 * reads a formula off them and delegates to the first, which leaves such types without variants.
 * Apart from the tension score, these values are computed once, at construction.
 */
#include "core/music_theory/ChordType.h"

#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/ChordTypeData.h"

#include <algorithm>

namespace Orvanta::Core::MusicTheory
{
namespace
{
using Intervals = std::vector<int>;

/** The degrees from the root up to B come first. Those beyond, and the semitone above the root, follow as if they
    sounded in the next octave. */
juce::StringArray formulaOfPitches(const std::vector<int>& pitches, int rootPitchClass)
{
    PitchClassSet pitchClasses;

    for (const auto pitch : pitches)
        pitchClasses.set(pitchClassIndex(pitch));

    juce::StringArray formula, upperDegrees;

    for (int interval = 0; interval < semitonesPerOctave; ++interval)
    {
        if (!pitchClasses[pitchClassIndex(rootPitchClass + interval)])
            continue;

        // With root G (7), intervals 0 to 4 stay below 12, while 5 reaches 12 and goes to the
        // upper degrees. The test relies on a root within 0 to 11.
        if (const auto degree = ChordTypeData::semitonesToDegree(interval); degree.isEmpty())
            upperDegrees.add(ChordTypeData::semitonesToDegree(interval + semitonesPerOctave));
        else if (isPitchClass(rootPitchClass + interval))
            formula.add(degree);
        else
            upperDegrees.add(degree);
    }

    formula.addArray(upperDegrees);
    return formula;
}

ChordType::Definition defineAdHocType(const juce::String& name, juce::StringArray formula)
{
    // Must be read before the formula is moved from.
    const auto isMinor = formula.contains("b3");
    return { .name = name, .formula = std::move(formula), .isMinor = isMinor, .superscript = "*" };
}

void addIfNew(std::vector<Intervals>& variants, Intervals variant)
{
    if (std::ranges::find(variants, variant) == variants.end())
        variants.push_back(std::move(variant));
}

/** Every combination of the optional positions but the empty one. */
std::vector<std::vector<int>> getOmissions(const std::vector<int>& optionalPositions)
{
    std::vector<std::vector<int>> omissions;

    for (auto position = optionalPositions.rbegin(); position != optionalPositions.rend(); ++position)
    {
        // Iterates over a copy because the body appends to the original. Positions 1 and 3 yield
        // {3}, {3, 1} and {1}; n positions yield 2^n - 1 lists.
        for (auto omission : std::vector(omissions))
        {
            omission.push_back(*position);
            omissions.push_back(std::move(omission));
        }

        omissions.push_back({ *position });
    }

    return omissions;
}

Intervals omit(const Intervals& intervals, const std::vector<int>& positions)
{
    Intervals kept;

    for (std::size_t i = 0; i < intervals.size(); ++i)
        if (std::ranges::find(positions, static_cast<int>(i)) == positions.end())
            kept.push_back(intervals[i]);

    return kept;
}

std::vector<Intervals> makeVariants(const Intervals& intervals, const std::vector<int>& optionalPositions)
{
    std::vector<Intervals> variants { intervals };

    for (const auto& omission : getOmissions(optionalPositions))
        addIfNew(variants, omit(intervals, omission));

    for (const auto interval : intervals)
    {
        if (interval <= semitonesPerOctave)
            continue;

        for (auto lowered : std::vector(variants))
        {
            // {0, 4, 7, 14} gains {0, 2, 4, 7}. An ascending variant that lacks the interval comes
            // out unchanged and is dropped as a duplicate.
            std::ranges::replace(lowered, interval, interval - semitonesPerOctave);
            std::ranges::sort(lowered);
            addIfNew(variants, std::move(lowered));
        }
    }

    return variants;
}

int tensionOfDegree(const juce::String& degree)
{
    static const juce::StringArray triadDegrees { "1", "b3", "3", "5" };
    static const juce::StringArray alterations { "b5", "#5", "b9", "#9", "b11", "#11", "b13", "#13" };
    constexpr int extensionTension = 1;
    constexpr int alterationTension = 3;

    if (triadDegrees.contains(degree))
        return 0;

    // Whatever is in neither list counts as an extension, also a 2, a 4 or a b7. The formula 1 3
    // b7 #9 scores 0 + 0 + 1 + 3 = 4.
    return alterations.contains(degree) ? alterationTension : extensionTension;
}
} // namespace

// Members are initialised in declaration order: definition has to come first because the others
// read it, and intervals before variants. An altered fifth does not count as a fifth, so 1 b3 b5
// lacks one tone.
ChordType::ChordType(Definition definitionToUse)
    : definition(std::move(definitionToUse)),
      shortName(definition.name.replace("min", "m")),
      intervals(ChordTypeData::formulaToIntervals(definition.formula)),
      variants(definition.index == adHocIndex ? std::vector<Intervals> {}
                                              : makeVariants(intervals, definition.optionalPositions)),
      numMissingTones((hasDegree("3") || hasDegree("b3") ? 0 : 1) + (hasDegree("5") ? 0 : 1))
{
}

ChordType::ChordType(const juce::String& name, const std::vector<int>& pitches, int rootPitchClass)
    : ChordType(defineAdHocType(name, formulaOfPitches(pitches, rootPitchClass)))
{
}

// Compares without folding octaves: a type that holds 14 does not contain 2.
bool ChordType::containsInterval(int semitones) const
{
    return std::ranges::find(intervals, semitones) != intervals.end();
}

int ChordType::getTensionScore() const
{
    int score = 0;

    for (const auto& degree : definition.formula)
        score += tensionOfDegree(degree);

    return score;
}
} // namespace Orvanta::Core::MusicTheory
