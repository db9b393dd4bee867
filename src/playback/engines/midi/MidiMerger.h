#pragma once

#include "playback/engines/midi/MidiInbox.h"
#include "playback/engines/midi/NoteOverlapFilter.h"
#include "playback/engines/midi/NoteScheduler.h"

namespace Orvanta::Playback
{
/** Makes one stream of what a track engine plays: its track's notes, live MIDI and MIDI queued by the interface.
    Audio thread, except where marked. */
class MidiMerger final
{
public:
    /** Message thread. */
    void setSequence(const Core::Sequencer::NoteEvents& sequence) { scheduler.setSequence(sequence); }

    /** Any thread. */
    void queueMidi(const juce::MidiBuffer& midi) { pendingMidi.add(midi); }
    void requestReset() { resetRequested = true; }

    /** For the coming block. Events beyond its end wait for the block that they fall into. */
    void addMidiToBlock(const juce::MidiBuffer& midi) { MidiEvents::addAll(upcomingMidi, midi); }

    /** Everything that is played in this block. The caller may change it; it is good until the next call. */
    juce::MidiBuffer& renderBlock(const EngineBlock& block, int numSamples);

    /** Drops the events that wait for a block, and requests a reset. Any thread, while no block is rendered. */
    void startAfresh();

    MidiEvents::KeySet getSoundingKeys() const { return overlapFilter.getHeldKeys(); }

private:
    void takeDueEvents(int numSamples);
    bool mustEndAllNotes(const EngineBlock& block);

    NoteScheduler scheduler;
    NoteOverlapFilter overlapFilter;

    MidiInbox pendingMidi;
    juce::MidiBuffer upcomingMidi = MidiEvents::makeReservedBuffer();
    juce::MidiBuffer carryOverMidi = MidiEvents::makeReservedBuffer();
    juce::MidiBuffer blockMidi = MidiEvents::makeReservedBuffer();

    std::atomic<bool> resetRequested { false };
    bool wasPlaying = false;
};
} // namespace Orvanta::Playback
