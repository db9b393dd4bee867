#pragma once

#include "core/sequencer/clips/Note.h"

namespace Orvanta::Core::Sequencer
{

/** A note on its way through a transform chain, or at the end of it: what playback, views and exports read. */
class TransformedNote final : public TimeInterval
{
public:
    TransformedNote() = default;
    TransformedNote(const Note& source, bool sourceIsChord);

    /** Transformed notes are derived from the document, so nothing of them is saved or restored. */
    SerializedData serialize() const override { return {}; }
    DeferredStep deserialize(const SerializedData&) override { return {}; }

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

    /** The chord this note was last counted in; empty for a hand-drawn note. */
    std::weak_ptr<Chord> link;
};

using TransformedNotes = std::vector<TransformedNote>;

/** The keys that transforms may shift notes to. */
inline constexpr int lowestTransformedKey = 12;
inline constexpr int highestTransformedKey = 127;

/** Removes the notes whose key lies outside that range, and returns how many there were. */
std::size_t removeOutOfRangeKeys(TransformedNotes& notes);

} // namespace Orvanta::Core::Sequencer
