/*
 * Adds notes to a chord in two passes: first bass notes below it, taken in turn from its fifth and
 * its root, then copies of the notes in other octaves. The order matters, since the second pass
 * also copies the bass notes of the first. The bass pass needs notes that share one start, and
 * finds the root through the chord that the front note links to after sorting. Keys that would
 * leave the keyboard are skipped, so fewer notes than asked for may come out.
 */
#include "core/sequencer/transforms/modifiers/ChordDensity.h"

#include "core/music_theory/Note.h"
#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/transforms/NoteUtilities.h"
#include "core/sequencer/transforms/modifiers/ModifierUtilities.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

using MusicTheory::pitchClassOf;
using MusicTheory::semitonesPerOctave;

namespace
{

constexpr int maximumBassNotes = 6;
constexpr int octavesOnKeyboard = highestTransformedKey / semitonesPerOctave;

bool startTogether(const TransformedNotes& notes)
{
    return std::ranges::all_of(notes,
                               [&notes](const TransformedNote& note) { return note.start == notes.front().start; });
}

// Gives back a copy, which stays valid while addBassNotes inserts into the same list.
std::optional<TransformedNote> firstOfPitchClass(const TransformedNotes& notes, int pitch)
{
    for (const auto& note : notes)
        if (pitchClassOf(note.key) == pitchClassOf(pitch))
            return note;

    return std::nullopt;
}

/** The nearest key below the limit that has the note's pitch class. It may be off the keyboard. */
int keyBelow(int limit, const TransformedNote& note)
{
    // With a limit of 60 and a note on 67, 59 - 67 is -8, whose pitch class is 4, so the key is
    // 55.
    return limit - 1 - pitchClassOf(limit - 1 - note.key);
}

} // namespace

ChordDensity::ChordDensity(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : Transform(uid, owner, undoManager, serialize)
{
    declareParameter(Keys::density,
                     [] { return Parameters::makeIntParameter(Keys::density, "Density", 0, maximumBassNotes, 0); });
}

bool ChordDensity::apply(TransformedNotes& notes)
{
    if (notes.empty())
        return true;

    const auto isChord = addBassNotes(notes, getProperties().get(Keys::density, 0));
    // A copy further away than this would have no key on the keyboard, so the clamp loses nothing
    // and bounds the loop for whatever number is stored.
    addOctaveCopies(notes,
                    std::clamp(getProperties().get(Keys::octaveRange, 0), -octavesOnKeyboard, octavesOnKeyboard));
    // Reports on the bass notes alone: the octave copies are added even when this is false.
    return isChord;
}

bool ChordDensity::hasEffect() const
{
    return getProperties().get(Keys::density, 0) != 0 || getProperties().get(Keys::octaveRange, 0) != 0;
}

bool ChordDensity::addBassNotes(TransformedNotes& notes, int count)
{
    if (!startTogether(notes))
        return false;

    // Brings the lowest key to the front, where the code below reads it. Inserting each bass note
    // at the front keeps that so.
    sortNotes(notes);
    const auto* chord = notes.front().link;

    // Notes without a chord get no bass, but that does not count as a failure.
    if (chord == nullptr)
        return true;

    const auto rootNote = chord->getRootNote();
    const auto root = rootNote != nullptr ? firstOfPitchClass(notes, rootNote->getPitch()) : std::nullopt;

    if (!root)
        return false;

    // The notes to copy, in turn. Without a fifth, every turn is the root's.
    std::array turns { firstOfPitchClass(notes, root->key + MusicTheory::Interval::fifth).value_or(*root), *root };

    // The one nearer to the chord goes first. So does one that has no room left, which then wastes its turn.
    const auto rank = [lowest = notes.front().key](const TransformedNote& note)
    { return isTransformedKey(keyBelow(lowest, note)) ? keyBelow(lowest, note) : std::numeric_limits<int>::max(); };

    if (rank(turns.back()) > rank(turns.front()))
        std::swap(turns.front(), turns.back());

    // On 60, 64, 67 the fifth ranks at 55 and the root at 48, so three turns add 55, 48 and 43. A
    // negative count adds nothing.
    for (int turn = 0; turn < std::min(count, highestTransformedKey); ++turn)
    {
        if (const auto key = keyBelow(notes.front().key, turns.front()); isTransformedKey(key))
            notes.insert(notes.begin(), withKey(turns.front(), key));

        std::swap(turns.front(), turns.back());
    }

    return true;
}

void ChordDensity::addOctaveCopies(TransformedNotes& notes, int octaves)
{
    // The loop appends to the list, so it has to read from a copy; otherwise it would copy its own
    // copies.
    const auto originals = notes;
    const auto step = octaves > 0 ? semitonesPerOctave : -semitonesPerOctave;

    for (int copy = 1; copy <= std::abs(octaves); ++copy)
    {
        for (const auto& note : originals)
        {
            const auto key = note.key + copy * step;

            // Keys 55, 60, 64 and 67 raised by one octave gain only 72, 76 and 79, because 67 is
            // there already.
            if (isTransformedKey(key) && !containsKey(notes, static_cast<std::uint8_t>(key)))
                notes.push_back(withKey(note, key));
        }
    }
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
