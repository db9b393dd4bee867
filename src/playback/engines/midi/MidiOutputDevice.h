#pragma once

#include "platform/MidiOutputPort.h"
#include "playback/engines/midi/MidiInbox.h"

namespace Orvanta::Playback
{
/** One MIDI output port, shared by every engine that sends to it. What is written to a port that could not be opened
    is dropped. Made and destroyed on the message thread; a block runs on the audio thread. */
class MidiOutputDevice final
{
public:
    explicit MidiOutputDevice(const juce::String& identifier);

    /** Sends the note-offs that are still waiting for a block. */
    ~MidiOutputDevice();

    void beginBlock();
    juce::MidiBuffer& getBuffer() { return buffer; }
    void sendBlock();

    /** Where an engine that stops using the port leaves the note-offs it still owes. */
    MidiInbox& getOwedNoteOffs() { return owedNoteOffs; }

private:
    const std::unique_ptr<Platform::MidiOutputPort> output;
    juce::MidiBuffer buffer = MidiEvents::makeReservedBuffer();
    MidiInbox owedNoteOffs;
};
} // namespace Orvanta::Playback
