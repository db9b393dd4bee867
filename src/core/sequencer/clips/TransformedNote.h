#pragma once

#include "core/sequencer/clips/Note.h"

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class HeldChords;

/** A note on its way through a transform chain, or at the end of it: what playback, views and exports read.

    It names its chord without holding it, so that a vector of notes is copied and freed as plain memory, without
    touching any chord: a long song's motion tracks hold hundreds of thousands of notes. Whoever keeps notes whose
    chord is read keeps the chord alive with them: a chain's result holds the chords its notes point to (HeldChords),
    the notes a chain works on point to chords that their sources hold for the whole run, and the live chord holds its
    own. A copy kept anywhere else may carry the pointer on, but must not read through it. */
class TransformedNote final : public TimeInterval
{
public:
    TransformedNote() = default;

    /** With no chord. */
    TransformedNote(const Note& source, bool sourceIsChord);

    /** With the source's chord, if it still has one, which `holder` then holds. */
    TransformedNote(const Note& source, bool sourceIsChord, HeldChords& holder);

    /** The stored note that this one was made from. */
    Uid sourceUid = noUid;

    std::uint8_t key = 0;
    std::uint8_t velocity = 0;

    /** Its note sequence is a chord. */
    bool fromChord = false;

    /** A copy that a motion made when it tiled its pattern over a chord. */
    bool isRepeat = false;

    /** A motion's pattern note that starts before its chord ends. */
    bool isInsideChord = false;

    /** The chord this note was last counted in; null for a hand-drawn note, and for one whose chord was gone when
        the note was made. Not held: see above. */
    const Chord* link = nullptr;
};

using TransformedNotes = std::vector<TransformedNote>;

static_assert(std::is_trivially_copyable_v<TransformedNote> && std::is_trivially_destructible_v<TransformedNote>);

/** The chords that some kept notes point to, each held once. Message thread, or the thread that owns the notes. */
class HeldChords final
{
public:
    /** Holds the chord as long as this does; an empty handle is passed over. */
    void hold(std::shared_ptr<const Chord> chord);

    /** Holds as well those chords of the other that a note of the list points to. The other is as keepOnlyThoseOf
        left it. */
    void holdThoseOf(const TransformedNotes& notes, const HeldChords& other);

    /** Moves what this holds into the other, and is left empty. */
    void handOver(HeldChords& other);

    /** Keeps one handle for each chord that a note of the lists points to and lets go of every other. A note whose
        chord this does not hold loses its link, so that no note kept with these chords points to one that may go.
        The chords are left in the order of their addresses. */
    void keepOnlyThoseOf(std::initializer_list<TransformedNotes*> noteLists);

private:
    using Chords = std::vector<std::shared_ptr<const Chord>>;

    /** The handle of the chord, or the end, in chords sorted by their addresses. */
    Chords::const_iterator find(const Chord* chord) const;

    Chords chords;
};

/** The keys that transforms may shift notes to. */
inline constexpr int lowestTransformedKey = 12;
inline constexpr int highestTransformedKey = 127;

/** Removes the notes whose key lies outside that range, and returns how many there were. */
std::size_t removeOutOfRangeKeys(TransformedNotes& notes);

} // namespace Orvanta::Core::Sequencer
