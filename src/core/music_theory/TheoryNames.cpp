/*
 * Reads the number out of a degree name, and names an interval after folding a wide one into an
 * octave.
 */
#include "core/music_theory/TheoryNames.h"

namespace Orvanta::Core::MusicTheory::TheoryNames
{
int numberOfDegree(const juce::String& degreeName)
{
    return degreeName.trimCharactersAtStart("b#").getIntValue();
}

juce::String nameOfInterval(int semitones)
{
    const auto width = std::abs(semitones);
    // 14 folds to 2, and 24 to 12, so whole octaves stay an octave instead of becoming a unison.
    const auto folded = width > semitonesPerOctave ? pitchClassOf(width - 1) + 1 : width;
    return juce::String(intervalNames[static_cast<std::size_t>(folded)]).toLowerCase();
}
} // namespace Orvanta::Core::MusicTheory::TheoryNames
