/*
 * Keeps a stack of started notes for each key of each channel and writes the note-ons and
 * note-offs that follow from it. A press pushes and a release pops the newest, so the remembered
 * note decides what ends, not the mapping of the moment. Locked notes are also counted by pitch,
 * which tells when a keyboard mark may go.
 */
#include "playback/keys_lock/HeldKeys.h"

namespace Orvanta::Playback
{
void HeldKeys::press(const Event& noteOn, std::optional<Note> note, juce::MidiBuffer& out)
{
    auto& channel = channelOf(noteOn);
    auto& stack = channel.stacksByKey[MidiEvents::keyOf(noteOn)];
    auto message = noteOn.getMessage();

    // Strikes of one pitch pile up, but a new pitch, a key gone silent or a full stack first ends
    // the newest note. That pop also makes room for the push below.
    if (stack.size > 0 && (!note || stack.top().pitch != note->pitch || stack.size == Stack::capacity))
        sendNoteOff(noteOn, stack.pop(), message.getVelocity(), out);

    if (!note)
        return;

    stack.notes[stack.size++] = *note;
    message.setNoteNumber(note->pitch);
    out.addEvent(message, noteOn.samplePosition);

    if (note->isLocked)
    {
        ++channel.countsByPitch[note->pitch];
        marks.setKeyOn(note->pitch, true);
    }
}

void HeldKeys::release(const Event& noteOff, std::optional<Note> note, juce::MidiBuffer& out)
{
    // The `note` passed in counts merely for a key with an empty stack.
    if (auto& stack = channelOf(noteOff).stacksByKey[MidiEvents::keyOf(noteOff)]; stack.size > 0)
        note = stack.pop();

    if (!note)
        return;

    if (note->isLocked)
        sendNoteOff(noteOff, *note, noteOff.getMessage().getVelocity(), out);
    else
        MidiEvents::add(out, noteOff);
}

void HeldKeys::releaseAll(const Event& allNotesOff, juce::MidiBuffer& out)
{
    for (auto& stack : channelOf(allNotesOff).stacksByKey)
        while (stack.size > 0)
            if (const auto note = stack.pop(); note.isLocked)
                sendNoteOff(allNotesOff, note, 0, out);
}

bool HeldKeys::isHeld(int channel, int key) const
{
    return juce::isPositiveAndBelow(channel - 1, MidiEvents::numChannels)
           && juce::isPositiveAndBelow(key, MidiEvents::numKeys)
           && channels[static_cast<std::size_t>(channel - 1)].stacksByKey[static_cast<std::size_t>(key)].size > 0;
}

HeldKeys::Channel& HeldKeys::channelOf(const Event& event)
{
    return channels[static_cast<std::size_t>(event.getMessage().getChannel() - 1)];
}

void HeldKeys::sendNoteOff(const Event& cause, Note note, std::uint8_t velocity, juce::MidiBuffer& out)
{
    out.addEvent(juce::MidiMessage::noteOff(cause.getMessage().getChannel(), note.pitch, velocity),
                 cause.samplePosition);

    // With two keys on one pitch the count is 2: the first release leaves 1 and the mark stays,
    // the second reaches 0 and clears it.
    if (auto& count = channelOf(cause).countsByPitch[note.pitch]; note.isLocked && count > 0 && --count == 0)
        marks.setKeyOn(note.pitch, false);
}
} // namespace Orvanta::Playback
