#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <bitset>

/** Looks at the events of a buffer in place: making a juce::MidiMessage of a long one would allocate. */
namespace Orvanta::Playback::MidiEvents
{
using Event = juce::MidiMessageMetadata;

inline constexpr int numChannels = 16;
inline constexpr int numKeys = 128;

using KeySet = std::bitset<numKeys>;

/** The release velocity of a note that the engine ends before its time. */
inline constexpr float cutVelocity = 1.0f;

/** A buffer so large that the audio thread never has to grow it. */
inline juce::MidiBuffer makeReservedBuffer()
{
    constexpr std::size_t reservedBytes = 1024 * 1024;

    juce::MidiBuffer buffer;
    buffer.ensureSize(reservedBytes);
    return buffer;
}

inline bool isShort(const Event& event)
{
    constexpr int longestChannelMessage = 3;
    return event.numBytes <= longestChannelMessage;
}

inline bool isNoteOn(const Event& event)
{
    return isShort(event) && event.getMessage().isNoteOn();
}

/** A note-on of velocity 0 is one too. */
inline bool isNoteOff(const Event& event)
{
    return isShort(event) && event.getMessage().isNoteOff();
}

inline bool isAllNotesOff(const Event& event)
{
    return isShort(event) && event.getMessage().isAllNotesOff();
}

/** False for a channel message that lacks a data byte or has one of 128 or more, which no device sends and which the
    tables indexed by key, controller or value could not take. Other kinds of message are not looked into. */
inline bool isWellFormed(const Event& event)
{
    constexpr std::uint8_t firstStatus = 0x80, firstSystemStatus = 0xf0;

    if (event.numBytes <= 0 || event.data[0] < firstStatus)
        return false;

    if (event.data[0] >= firstSystemStatus)
        return true;

    const auto length = juce::MidiMessage::getMessageLengthFromFirstByte(event.data[0]);
    return event.numBytes >= length
           && std::all_of(event.data + 1, event.data + length, [](std::uint8_t byte) { return byte < firstStatus; });
}

/** Of a note-on or a note-off; always a valid index, even if a plug-in has sent nonsense. */
inline std::size_t keyOf(const Event& event)
{
    return static_cast<std::size_t>(event.getMessage().getNoteNumber()) % numKeys;
}

inline void add(juce::MidiBuffer& target, const Event& event, int sampleShift = 0)
{
    target.addEvent(event.data, event.numBytes, event.samplePosition + sampleShift);
}

inline void addAll(juce::MidiBuffer& target, const juce::MidiBuffer& source)
{
    for (const auto event : source)
        add(target, event);
}
} // namespace Orvanta::Playback::MidiEvents
