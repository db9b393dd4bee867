#pragma once

#include "playback/engines/midi/MidiEvents.h"
#include "playback/keyboard/KeyStateCache.h"

#include <optional>

namespace Orvanta::Playback
{
/** Remembers the notes that each held key has started, so that its release ends them however the keys are mapped by
    then, and marks them on the keyboard. Audio thread only; it allocates nothing of its own. */
class HeldKeys final
{
public:
    using Event = MidiEvents::Event;

    struct Note
    {
        std::uint8_t pitch = 0;

        /** False for a note that passed while the lock was off. It is not marked. */
        bool isLocked = false;
    };

    explicit HeldKeys(KeyStateCache layerToMark) : marks(layerToMark) {}

    /** `note` is what the event's key plays now; nothing for a silent key. */
    void press(const Event& noteOn, std::optional<Note> note, juce::MidiBuffer& out);
    void release(const Event& noteOff, std::optional<Note> note, juce::MidiBuffer& out);

    /** Ends the locked notes of the event's channel and forgets the others. */
    void releaseAll(const Event& allNotesOff, juce::MidiBuffer& out);

    bool isHeld(int channel, int key) const;

private:
    /** The notes of a key that was struck again and again without being released, the newest last. */
    struct Stack
    {
        static constexpr std::size_t capacity = 10;

        const Note& top() const { return notes[size - 1]; }
        Note pop() { return notes[--size]; }

        std::array<Note, capacity> notes {};
        std::uint8_t size = 0;
    };

    struct Channel
    {
        std::array<Stack, MidiEvents::numKeys> stacksByKey {};

        /** How many held keys sound each locked note. */
        std::array<int, MidiEvents::numKeys> countsByPitch {};
    };

    Channel& channelOf(const Event& event);
    void sendNoteOff(const Event& cause, Note note, std::uint8_t velocity, juce::MidiBuffer& out);

    KeyStateCache marks;
    std::array<Channel, MidiEvents::numChannels> channels {};
};
} // namespace Orvanta::Playback
