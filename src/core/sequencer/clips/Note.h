#pragma once

#include "core/sequencer/base/UidOwner.h"
#include "core/sequencer/clips/TimeInterval.h"

#include <memory>

namespace Orvanta::Core::Sequencer
{

class Chord;

/** One stored note of a note sequence, as it is before any transform. Its uid is unique within that sequence. */
class Note final : public UidOwner<Uid>, public TimeInterval, public Serializable
{
public:
    Note() = default;
    Note(Uid noteUid, const TimeInterval& time, std::uint8_t midiKey, std::uint8_t midiVelocity);

    SerializedData serialize() const override;

    /** Keeps its uid if the data has none. */
    DeferredStep deserialize(const SerializedData& data) override;

    std::uint8_t key = 0;
    std::uint8_t velocity = 0;

    /** The chord this note belongs to; empty for a hand-drawn note. Not saved. */
    std::weak_ptr<Chord> link;
};

} // namespace Orvanta::Core::Sequencer
