/*
 * Turns a block's MIDI buffer into a list of events in buffer order, in which a note-on and a
 * later note-off of the same sample, channel and key cancel each other.
 */
#include "playback/live/InputEvents.h"

#include <algorithm>

namespace Orvanta::Playback
{
namespace
{
using MidiEvents::Event;

/** The first note-on of the note-off's own sample, channel and key. */
InputEvents::iterator findCancelledNoteOn(InputEvents& events, const Event& noteOff)
{
    // The list is filled in time order, so the binary search holds, and what follows the first
    // event at the note-off's sample shares that sample.
    const auto sameSample = std::ranges::lower_bound(events, noteOff.samplePosition, {}, &Event::samplePosition);

    return std::find_if(sameSample, events.end(),
                        [&noteOff](const Event& event)
                        {
                            return MidiEvents::isNoteOn(event) && MidiEvents::keyOf(event) == MidiEvents::keyOf(noteOff)
                                   && event.getMessage().getChannel() == noteOff.getMessage().getChannel();
                        });
}
} // namespace

InputEvents makeReservedInputEvents()
{
    constexpr std::size_t reservedEvents = 65536;

    InputEvents events;
    events.reserve(reservedEvents);
    return events;
}

void indexEventsWithoutCancellingPairs(const juce::MidiBuffer& midi, InputEvents& events)
{
    events.clear();

    for (const auto event : midi)
    {
        const auto cancelled = MidiEvents::isNoteOff(event) ? findCancelledNoteOn(events, event) : events.end();

        // Order matters: note-on, note-off, note-on of one key at sample 10 leaves the last
        // note-on, while note-off, note-on keeps both.
        if (cancelled != events.end())
            events.erase(cancelled);
        else
            events.push_back(event);
    }
}
} // namespace Orvanta::Playback
