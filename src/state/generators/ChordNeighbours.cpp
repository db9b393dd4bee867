/*
 * Offers chords to follow a given one, by shared root, by mediant root or by Neo-Riemannian move.
 * The first kind is filtered from the chord table by size and type, the second is built from root
 * intervals and two triad types, and the third is passed on to the chord analysis. A rest or a
 * chord without a root ends the first two early with an empty list.
 */
#include "state/generators/ChordNeighbours.h"

#include "core/music_theory/analysis/ChordRelations.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;

namespace
{
constexpr std::array relatedTypeNames { "maj", "min",  "maj7",  "min7",  "sus2", "sus4",  "6",
                                        "7",   "maj9", "maj11", "maj13", "min9", "min11", "min13" };

constexpr std::size_t mostAddedNotes = 2;
constexpr std::size_t mostRelatedNotes = 7;

// Semitones above the root, here 8, 9, 3 and 4. This order is also the order of the result.
constexpr std::array mediantIntervals { semitonesPerOctave - Interval::majorThird,
                                        semitonesPerOctave - Interval::minorThird, Interval::minorThird,
                                        Interval::majorThird };

std::size_t countNotes(const ChordPtr& chord)
{
    return pitchClassesOf(chord->getNotes()).count();
}

// Works from the MIDI pitches, so a voicing that leaves out a tone counts as smaller than its type
// would suggest.
std::size_t countSoundingNotes(const Chord& chord)
{
    return NotesData::getInstance()->getNotesOfPitches(chord.getMidiPitches(), Repeats::skip).size();
}

bool isRelatedType(const ChordType& type)
{
    return std::ranges::find(relatedTypeNames, type.getName()) != relatedTypeNames.end();
}

bool hasRoot(const ChordPtr& chord)
{
    return chord != nullptr && chord->getRoot() != nullptr && !chord->isRest();
}
} // namespace

ChordList getRelatedChords(const ChordPtr& chord)
{
    if (!hasRoot(chord) || chord->getMidiPitches().empty())
        return {};

    const auto fewest = countSoundingNotes(*chord);
    // Three sounding notes admit chords of 3 to 5 notes; six admit 6 to min(8, 7) = 7. Beyond
    // seven, the lower bound passes the upper and nothing fits.
    const auto most = std::min(fewest + mostAddedNotes, mostRelatedNotes);
    ChordList related;

    for (auto& candidate : ChordsData::getInstance()->getChordsWithRoot(chord->getRoot()))
    {
        const auto size = countNotes(candidate);
        const auto& type = candidate->getType();

        if (size >= fewest && size <= most && isRelatedType(*type) && type != chord->getType())
        {
            candidate->setOctave(defaultRowOctave);
            related.push_back(std::move(candidate));
        }
    }

    // Being stable, the sort keeps chords of equal size in the order of the table.
    std::ranges::stable_sort(related, {}, countNotes);
    return related;
}

ChordList getMediantChords(const ChordPtr& chord, int octave)
{
    if (!hasRoot(chord))
        return {};

    const auto origin = chord->getRoot()->getPitch();
    ChordList mediants;

    for (const auto interval : mediantIntervals)
    {
        const auto& root = NotesData::getInstance()->getNoteOfPitch(origin + interval);

        // A root that wrapped past the octave goes one octave up, to stay above the origin. From A
        // (9), a major third up is C sharp (1), and 1 < 9 gives octave + 1.
        for (const auto* typeName : { "min", "maj" })
            mediants.push_back(std::make_shared<Chord>(root, ChordTypeData::getInstance()->getChordType(typeName),
                                                       root->getPitch() < origin ? octave + 1 : octave));
    }

    return mediants;
}

ChordList getNeoRiemannianChords(const ChordPtr& chord)
{
    return getNeoRiemannianNeighbours(chord);
}
} // namespace Orvanta::State::Utils
