#pragma once

#include "playback/engines/midi/MidiEvents.h"

namespace Orvanta::Playback
{
/** Carries MIDI from any thread to the audio thread, which never waits for it. */
class MidiInbox final
{
public:
    void add(const juce::MidiBuffer& midi);

    /** Appends what has arrived. While another thread is adding, all of it waits for a later call. */
    void moveInto(juce::MidiBuffer& target);

private:
    juce::SpinLock lock;
    juce::MidiBuffer pending;
};
} // namespace Orvanta::Playback
