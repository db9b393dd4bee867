#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <bitset>

namespace Orvanta::Plugin
{
/** Follows the notes that the host has been sent, so that they can be ended when an export or a bypass has cut the
    engines off from the host. */
class OutgoingNotes final
{
public:
    /** Has the next block end all notes. Any thread. */
    void requestEnd() { endRequested = true; }

    /** Replaces the host's MIDI with the note-offs that are due, then the new events. Audio thread only. */
    void send(const juce::MidiBuffer& events, juce::MidiBuffer& hostMidi);

private:
    static constexpr size_t numChannels = 16;
    static constexpr size_t numKeys = 128;

    void endAll(juce::MidiBuffer& hostMidi);
    void follow(const juce::MidiMessage& message);

    std::atomic<bool> endRequested { false };
    std::array<std::bitset<numKeys>, numChannels> keysByChannel;
};
} // namespace Orvanta::Plugin
