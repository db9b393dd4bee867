#pragma once

#include "playback/engines/midi/MidiEvents.h"

#include <array>

namespace Orvanta::Playback
{
/** Lets several sources play the same key. Every note-on passes; the key is released when the last of its notes ends,
    with one note-off for each note-on. A note-off for a key that is not held is dropped. Audio thread only. */
class NoteOverlapFilter final
{
public:
    enum class HeldNotes
    {
        keep,

        /** Ends them before the block's first event, and ends new ones at each all-notes-off message in it. */
        release
    };

    /** Rewrites a block's MIDI. At each sample the notes that end go first, so that a repeated key is struck anew. */
    void process(juce::MidiBuffer& midi, HeldNotes heldNotes = HeldNotes::keep);

    /** On any channel. */
    MidiEvents::KeySet getHeldKeys() const;

private:
    struct Key
    {
        int overlapCount = 0;

        /** The note-ons sent since the key was last released. */
        int pendingReleases = 0;

        /** The note-offs at the current sample that have been taken out of turn. */
        int endedEarly = 0;
    };

    struct Channel
    {
        std::array<Key, MidiEvents::numKeys> keys;
        MidiEvents::KeySet held;
    };

    using Iterator = juce::MidiBufferIterator;

    void endHeldNotesFirst(Iterator first, Iterator last);
    void pass(const MidiEvents::Event& event, HeldNotes heldNotes);
    void startNote(const MidiEvents::Event& noteOn);
    void endNote(const MidiEvents::Event& noteOff);
    void releaseChannel(int channelNumber, int samplePosition);

    Channel& getChannel(int channelNumber) { return channels[static_cast<std::size_t>(channelNumber - 1)]; }
    Channel& channelOf(const MidiEvents::Event& note) { return getChannel(note.getMessage().getChannel()); }
    Key& stateOf(const MidiEvents::Event& note) { return channelOf(note).keys[MidiEvents::keyOf(note)]; }

    std::array<Channel, MidiEvents::numChannels> channels;
    juce::MidiBuffer output = MidiEvents::makeReservedBuffer();
};
} // namespace Orvanta::Playback
