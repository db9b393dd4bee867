/*
 * Builds, for each note of a scale, the scale of the same type on that note and picks one chord
 * from it, at the fifth position for the dominants and at the second for the pre-dominants.
 */
#include "state/generators/SecondaryChords.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/tables/ScalesData.h"

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;

namespace
{
constexpr int notesInSeventhChord = 4;
constexpr std::size_t supertonicPosition = 1;
constexpr std::size_t dominantPosition = 4;

ChordList getChordOfEachDegree(const ScalePtr& scale, std::size_t position, int noteCount, int octave)
{
    if (scale == nullptr)
        return {};

    ChordList result;

    for (const auto& tonic : scale->getNotes())
    {
        const auto degreeScale =
            ScalesData::getInstance()->getScale(ScaleId(tonic->getUuid(), scale->getScaleType()->getUuid()));

        if (degreeScale == nullptr)
            continue;

        // Keeps the row rising: a tonic whose pitch lies below the root's starts an octave higher,
        // as C does in G major.
        const auto tonicOctave = tonic->getPitch() < scale->getRoot()->getPitch() ? octave + 1 : octave;
        const auto chords = degreeScale->getChords(noteCount, Scale::LowRoots::raise, tonicOctave);

        // A degree without a chord at this position adds nothing, so the result can be shorter
        // than the scale and its indices need not match the degrees.
        if (position < chords.size())
            result.push_back(chords[position]);
    }

    return result;
}
} // namespace

ChordList getSecondaryDominantChords(const ScalePtr& scale, int octave)
{
    return getChordOfEachDegree(scale, dominantPosition, notesInSeventhChord, octave);
}

ChordList getSecondaryPreDominantChords(const ScalePtr& scale, int noteCount, int octave)
{
    return getChordOfEachDegree(scale, supertonicPosition, noteCount, octave);
}
} // namespace Orvanta::State::Utils
