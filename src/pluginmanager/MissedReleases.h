#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace pluginmanager
{
/** Keeps the note-offs and the lifting of the sustain pedal from blocks that a plug-in did not play, so that its notes
    do not hang. The notes that began in such blocks are not made up for. Audio thread only. */
class MissedReleases final
{
public:
    void blockPlayed(const juce::MidiBuffer& midi);
    void blockMissed(const juce::MidiBuffer& midi);

    bool isEmpty() const { return !hasReleases; }

    /** Adds the releases at sample 0, and forgets them. */
    void moveInto(juce::MidiBuffer& midi);

private:
    static constexpr int numChannels = 16;
    static constexpr int numKeys = 128;

    /** Counts, because some instruments want a note-off for every note-on. */
    struct Key
    {
        int held = 0;
        int missedNoteOffs = 0;
    };

    struct Channel
    {
        std::array<Key, numKeys> keys;
        bool missedPedalLift = false;
    };

    Channel& channelOf(const juce::MidiMessage& message);
    Key& keyOf(const juce::MidiMessage& note);

    std::array<Channel, numChannels> channels;
    bool hasReleases = false;
};
} // namespace pluginmanager
