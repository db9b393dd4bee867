#pragma once

#include "core/sequencer/transforms/Transform.h"
#include "playback/engines/midi/MidiEvents.h"
#include "playback/live/PlayRequest.h"

namespace Orvanta::Core::Sequencer
{
class Chord;
}

namespace Orvanta::Playback
{
/** The chord that the player holds for the global motion to play. Made on the message thread, which reserves all the
    room that render() uses; the audio thread's after that. render() allocates nothing, provided the motion's cycles
    do not either (see MotionTransform::reserveWorkspace): a cycle that would not fit in that room is cut short, its
    notes that begin first kept. A motion that reads what chord it is given (Transform::readsChordIdentity) is told its
    root and type, which the tables give without allocating. */
class LiveChord final
{
public:
    /** The most notes of one cycle that are played. */
    static constexpr std::size_t mostCycleNotes = 4096;

    LiveChord();
    ~LiveChord();

    void press(std::uint8_t key, std::uint8_t velocity);
    void release(std::uint8_t key);
    void clear();

    bool isHeld() const { return !heldNotes.empty(); }

    /** One cycle of the motion's pattern, or nothing when it has none for these notes. A latched chord still has the
        keys that were released since it began. What it returns stays valid while it is kept, whatever comes later. */
    std::optional<PendingRequest> render(Core::Sequencer::Transform& motion, bool isLatched);

private:
    struct Note
    {
        std::uint8_t key;
        std::uint8_t velocity;
    };

    class Events;

    std::vector<Note> heldNotes, latchedNotes;
    std::array<int, MidiEvents::numKeys> heldKeyCounts {};

    /** The chord that the notes of a cycle point to, which they do not hold: it is changed in place, and lives as
        long as this does. */
    std::shared_ptr<Core::Sequencer::Chord> chord;
    std::vector<int> keys;
    Core::Sequencer::TransformedNotes cycle, openNotes;
    std::unique_ptr<Events> events;
};
} // namespace Orvanta::Playback
