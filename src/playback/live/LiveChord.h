#pragma once

#include "core/sequencer/transforms/Transform.h"
#include "playback/engines/midi/MidiEvents.h"
#include "playback/live/PlayRequest.h"

namespace Orvanta::Playback
{
/** The chord that the player holds for the global motion to play. Audio thread only; render() allocates. */
class LiveChord final
{
public:
    LiveChord();

    void press(std::uint8_t key, std::uint8_t velocity);
    void release(std::uint8_t key);
    void clear();

    bool isHeld() const { return !heldNotes.empty(); }

    /** One cycle of the motion's pattern, or nothing when it has none for these notes. A latched chord still has the
        keys that were released since it began. */
    std::optional<PendingRequest> render(Core::Sequencer::Transform& motion, bool isLatched) const;

private:
    struct Note
    {
        std::uint8_t key;
        std::uint8_t velocity;
    };

    std::vector<Note> heldNotes, latchedNotes;
    std::array<int, MidiEvents::numKeys> heldKeyCounts {};
};
} // namespace Orvanta::Playback
