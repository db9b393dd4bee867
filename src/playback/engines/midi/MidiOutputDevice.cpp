/*
 * Collects one block of MIDI for a port: beginBlock() puts owed note-offs first, the engines
 * append, and sendBlock() sends it.
 */
#include "playback/engines/midi/MidiOutputDevice.h"

namespace Orvanta::Playback
{
MidiOutputDevice::MidiOutputDevice(const juce::String& identifier) : output(Platform::MidiOutputPort::open(identifier))
{
}

MidiOutputDevice::~MidiOutputDevice()
{
    // An empty block, run only to flush the note-offs.
    beginBlock();
    sendBlock();
}

void MidiOutputDevice::beginBlock()
{
    buffer.clear();
    owedNoteOffs.moveInto(buffer);
}

void MidiOutputDevice::sendBlock()
{
    if (output != nullptr && !buffer.isEmpty())
        output->sendNow(buffer);
}
} // namespace Orvanta::Playback
