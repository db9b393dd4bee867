/*
 * Rewrites MIDI one sample position at a time: first the note-offs that end keys already held,
 * then everything else in its own order. Each key counts its open notes and the note-offs it owes,
 * and pays these together once the open count falls to zero. The counts outlive the block, so
 * blocks must be passed in playing order.
 */
#include "playback/engines/midi/NoteOverlapFilter.h"

namespace Orvanta::Playback
{
using MidiEvents::Event;

void NoteOverlapFilter::process(juce::MidiBuffer& midi, HeldNotes heldNotes)
{
    output.clear();

    if (heldNotes == HeldNotes::release)
        for (int channelNumber = 1; channelNumber <= MidiEvents::numChannels; ++channelNumber)
            releaseChannel(channelNumber, 0);

    for (auto next = midi.cbegin(); next != midi.cend();)
    {
        const auto sample = (*next).samplePosition;
        const auto later =
            std::find_if(next, midi.cend(), [sample](const Event& event) { return event.samplePosition != sample; });

        // Example: a held key gets a note-on and then the old note's note-off, both at sample 10.
        // The note-off goes out here, the note-on follows in the loop below, and the note-off is
        // skipped there.
        endHeldNotesFirst(next, later);

        for (; next != later; ++next)
            pass(*next, heldNotes);
    }

    // The swap leaves the incoming events in `output`, so each call has to clear it first.
    midi.swapWith(output);
}

MidiEvents::KeySet NoteOverlapFilter::getHeldKeys() const
{
    MidiEvents::KeySet keys;

    for (const auto& channel : channels)
        keys |= channel.held;

    return keys;
}

/** Other note-offs keep their turn: one that ends a note of this very sample must stay behind its note-on. */
void NoteOverlapFilter::endHeldNotesFirst(Iterator first, Iterator last)
{
    for (; first != last; ++first)
    {
        if (const auto event = *first; MidiEvents::isNoteOff(event) && stateOf(event).overlapCount > 0)
        {
            endNote(event);
            ++stateOf(event).endedEarly;
        }
    }
}

void NoteOverlapFilter::pass(const Event& event, HeldNotes heldNotes)
{
    if (MidiEvents::isNoteOff(event))
    {
        // This note-off was already handled for its sample. Ending it again would close the note
        // just started.
        if (auto& endedEarly = stateOf(event).endedEarly; endedEarly > 0)
            --endedEarly;
        else
            endNote(event);

        return;
    }

    if (MidiEvents::isNoteOn(event))
        startNote(event);
    else if (heldNotes == HeldNotes::release && MidiEvents::isAllNotesOff(event))
        releaseChannel(event.getMessage().getChannel(), event.samplePosition);

    MidiEvents::add(output, event);
}

void NoteOverlapFilter::startNote(const Event& noteOn)
{
    auto& key = stateOf(noteOn);
    ++key.overlapCount;
    ++key.pendingReleases;
    channelOf(noteOn).held.set(MidiEvents::keyOf(noteOn));
}

void NoteOverlapFilter::endNote(const Event& noteOff)
{
    auto& key = stateOf(noteOff);

    if (key.overlapCount == 0 || --key.overlapCount > 0)
        return;

    // After two note-ons, the first note-off lowers the open count to 1 and sends nothing; the
    // second lowers it to 0 and is sent twice.
    for (; key.pendingReleases > 0; --key.pendingReleases)
        MidiEvents::add(output, noteOff);

    channelOf(noteOff).held.reset(MidiEvents::keyOf(noteOff));
}

void NoteOverlapFilter::releaseChannel(int channelNumber, int samplePosition)
{
    auto& channel = getChannel(channelNumber);

    for (int number = 0; number < MidiEvents::numKeys; ++number)
    {
        auto& key = channel.keys[static_cast<std::size_t>(number)];

        // With the open count at zero, note-offs that still arrive for these notes are dropped by
        // endNote().
        for (key.overlapCount = 0; key.pendingReleases > 0; --key.pendingReleases)
            output.addEvent(juce::MidiMessage::noteOff(channelNumber, number, MidiEvents::cutVelocity), samplePosition);
    }

    channel.held.reset();
}
} // namespace Orvanta::Playback
