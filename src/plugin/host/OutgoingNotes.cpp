/*
 * Copies each block's MIDI to the host while keeping one bit per channel and key for the notes
 * left sounding, from which a requested end makes its note-offs.
 */
#include "plugin/host/OutgoingNotes.h"

namespace Orvanta::Plugin
{
void OutgoingNotes::send(const juce::MidiBuffer& events, juce::MidiBuffer& hostMidi)
{
    constexpr int bytesOfNoteMessage = 3;

    hostMidi.clear();

    // Taking the flag clears it, so a request is served once. The note-offs go in at sample 0
    // before the new events, so a note starting there still sounds.
    if (endRequested.exchange(false))
        endAll(hostMidi);

    for (const auto event : events)
    {
        hostMidi.addEvent(event.data, event.numBytes, event.samplePosition);

        // Making a message of a long event would allocate.
        if (event.numBytes == bytesOfNoteMessage)
            follow(event.getMessage());
    }
}

void OutgoingNotes::endAll(juce::MidiBuffer& hostMidi)
{
    for (size_t channel = 0; channel < numChannels; ++channel)
        for (size_t key = 0; key < numKeys; ++key)
            if (keysByChannel[channel][key])
                hostMidi.addEvent(juce::MidiMessage::noteOff(static_cast<int>(channel) + 1, static_cast<int>(key)), 0);

    keysByChannel = {};
}

void OutgoingNotes::follow(const juce::MidiMessage& message)
{
    // A note-on of velocity 0 clears the bit, as isNoteOn() is false for it. Channel 1 is row 0.
    if (message.isNoteOnOrOff())
        keysByChannel[static_cast<size_t>(message.getChannel() - 1)]
                     [static_cast<size_t>(message.getNoteNumber()) % numKeys] = message.isNoteOn();
}
} // namespace Orvanta::Plugin
