#pragma once

#include "core/music_theory/ScaleId.h"
#include "core/sequencer/base/SerializedData.h"
#include "sync/SyncConnection.h"

#include <optional>

namespace Orvanta::Core::Sequencer
{
class Arrangement;
}

namespace Orvanta::Sync
{
/** What a leader sends its followers: the content of its main track and its scale.

    On the wire it is the type (0), three JSON texts each ended by a zero byte (the non-global transforms of the main
    track's clips, those clips, and the track), and, when a scale is chosen, the 16 bytes of its root note's uuid and
    the 16 of its type's. Message thread only. */
struct FullState
{
    using SerializedData = Core::Sequencer::SerializedData;

    /** The leader's side. Without a main track the message holds only its type. */
    static juce::MemoryBlock createMessage(const Core::Sequencer::Arrangement* mainArrangement,
                                           const State::Browse& browse);

    /** Nothing unless the message holds its type and three texts that all parse. */
    static std::optional<FullState> read(const juce::MemoryBlock& message);

    /** The follower's side. False, and nothing changed, when the state cannot be applied in full: when it names no
        track, or no arrangement is at hand. */
    bool applyTo(Core::Sequencer::Arrangement& mainArrangement, SyncConnection::Retargeter& retargeter,
                 State::Browse& browse) const;

    SerializedData transforms, clips, track;
    std::optional<Core::MusicTheory::ScaleId> scale;
};
} // namespace Orvanta::Sync
