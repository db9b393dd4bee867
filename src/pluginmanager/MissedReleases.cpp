/*
 * Counts the held notes per channel and key, remembers which of their releases fell into blocks
 * the plug-in missed, and later writes those into a buffer as MIDI messages. Each block goes to
 * either blockPlayed or blockMissed, which pass its short messages to a visitor. After moveInto,
 * the same buffer must go through blockPlayed, since only that lowers the held counts.
 */
#include "pluginmanager/MissedReleases.h"

namespace pluginmanager
{
namespace
{
constexpr int sustainPedal = 64;

/** Leaves out the long ones, since making a message of those would allocate. */
template <typename Visitor>
void forEachShortMessage(const juce::MidiBuffer& midi, Visitor&& visit)
{
    constexpr int longestChannelMessage = 3;

    for (const auto event : midi)
        if (event.numBytes <= longestChannelMessage)
            visit(event.getMessage());
}
} // namespace

void MissedReleases::blockPlayed(const juce::MidiBuffer& midi)
{
    const auto count = [this](const juce::MidiMessage& message)
    {
        // JUCE counts a note-on with velocity 0 as a note-off here, so it lowers the count.
        if (message.isNoteOn())
            ++keyOf(message).held;
        else if (message.isNoteOff() && keyOf(message).held > 0)
            --keyOf(message).held;
    };

    forEachShortMessage(midi, count);
}

void MissedReleases::blockMissed(const juce::MidiBuffer& midi)
{
    const auto keep = [this](const juce::MidiMessage& message)
    {
        if (message.isNoteOff())
        {
            auto& key = keyOf(message);
            // Capped by the note-ons that were played: with two held, three missed note-offs leave
            // 2, and with none held nothing is owed.
            key.missedNoteOffs = std::min(key.missedNoteOffs + 1, key.held);
            hasReleases = true;
        }
        else if (message.isSustainPedalOff())
        {
            channelOf(message).missedPedalLift = true;
            hasReleases = true;
        }
    };

    forEachShortMessage(midi, keep);
}

void MissedReleases::moveInto(juce::MidiBuffer& midi)
{
    for (int number = 1; number <= numChannels; ++number)
    {
        auto& channel = channels[static_cast<std::size_t>(number - 1)];

        for (int key = 0; key < numKeys; ++key)
            for (auto& missed = channel.keys[static_cast<std::size_t>(key)].missedNoteOffs; missed > 0; --missed)
                midi.addEvent(juce::MidiMessage::noteOff(number, key), 0);

        if (std::exchange(channel.missedPedalLift, false))
            midi.addEvent(juce::MidiMessage::controllerEvent(number, sustainPedal, 0), 0);
    }

    hasReleases = false;
}

MissedReleases::Channel& MissedReleases::channelOf(const juce::MidiMessage& message)
{
    // Only notes and pedal messages come here, whose channels run from 1 to 16. A message without
    // a channel reports 0, which would index before the array.
    return channels[static_cast<std::size_t>(message.getChannel() - 1)];
}

MissedReleases::Key& MissedReleases::keyOf(const juce::MidiMessage& note)
{
    return channelOf(note).keys[static_cast<std::size_t>(note.getNoteNumber()) % numKeys];
}
} // namespace pluginmanager
