/*
 * Derives rows of substitute chords from the triads of a scale: their parallels, their mirror
 * images, or the same triads in another order. The mirrored row is worked out from pitches and
 * named by the chord catalogue, while the others start from the scale's own triads. Without a
 * scale each row is empty.
 */
#include "state/generators/SubstitutionChords.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/analysis/ChordRelations.h"
#include "core/music_theory/tables/ChordsData.h"

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;

namespace
{
constexpr int subdominantPosition = 3;
constexpr int dominantPosition = 4;
constexpr std::array<std::size_t, notesInTriad> degreesAboveTriadRoot { 0, 2, 4 };

bool hasParallel(const Chord& triad)
{
    const auto& typeName = triad.getType()->getName();
    return typeName == "maj" || typeName == "min";
}

/** The reflection swaps the root with the fifth, and the major third with the minor. */
int reflect(const Note& note, const Note& root)
{
    // In C major the triad C E G lies 0, 4 and 7 above the root and becomes 7, 3 and 0, which is C
    // Eb G. The A of D F A gives 7 - 9 = -2, which has to be folded back to 10.
    return pitchClassOf(root.getPitch() + Interval::fifth - root.getIntervalTo(note));
}
} // namespace

ChordList getParallelChords(const ScalePtr& scale, int octave)
{
    if (scale == nullptr)
        return {};

    auto chords = scale->getTriads(octave);

    // Null keeps the place of a triad without a parallel, so a slot's index is still its degree;
    // whoever walks the row has to expect null.
    for (auto& chord : chords)
        chord = hasParallel(*chord) ? getParallelTriad(chord) : nullptr;

    return chords;
}

ChordList getNegativeHarmonyChords(const ScalePtr& scale, int octave)
{
    if (scale == nullptr)
        return {};

    const auto& notes = scale->getNotes();
    ChordList chords;

    for (std::size_t degree = 0; degree < notes.size(); ++degree)
    {
        std::vector<int> pitches;

        for (const auto above : degreesAboveTriadRoot)
            pitches.push_back(midiPitchOfC(octave)
                              + reflect(*notes[(degree + above) % notes.size()], *scale->getRoot()));

        // Reflection turns the order of the notes round, so the pitches are sorted before the
        // chord is identified.
        std::ranges::sort(pitches);
        chords.push_back(ChordsData::getInstance()->identifyChord(pitches));
    }

    return chords;
}

ChordList getRotatedTriads(const ScalePtr& scale, int octave, int startDegree)
{
    if (scale == nullptr)
        return {};

    const auto triads = scale->getTriads(octave);
    const auto numTriads = static_cast<int>(triads.size());
    ChordList rotated;

    // With seven triads and a start of 4, positions 4 to 6 keep their octave, and 7 to 10 wrap to
    // triads 0 to 3 an octave up. A start of -1 would give triad 6 an octave down, which is why
    // both helpers round towards the floor.
    for (auto position = startDegree; position < startDegree + numTriads; ++position)
    {
        const auto& triad = triads[static_cast<std::size_t>(floorModulo(position, numTriads))];
        // The triad is changed in place. The loop covers exactly one full turn, so each one is
        // shifted only once.
        triad->setOctave(triad->getOctave() + floorDivide(position, numTriads));
        rotated.push_back(triad);
    }

    return rotated;
}

ChordList getDominantChords(const ScalePtr& scale, int octave)
{
    return getRotatedTriads(scale, octave, dominantPosition);
}

ChordList getSubdominantChords(const ScalePtr& scale, int octave)
{
    return getRotatedTriads(scale, octave, subdominantPosition);
}
} // namespace Orvanta::State::Utils
