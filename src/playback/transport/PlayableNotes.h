#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <concepts>
#include <memory>
#include <span>

namespace Orvanta::Playback
{
/** The notes that a player plays: events in time order, each note-on matched with its note-off. They are either those
    of a shared MIDI sequence or events that their owner keeps and fills again once no one plays them any more, as the
    live chord does, which may not allocate. Copying one never allocates. */
class PlayableNotes final
{
public:
    using Event = juce::MidiMessageSequence::MidiEventHolder;

    PlayableNotes() = default;
    PlayableNotes(std::nullptr_t) {}

    /** The sequence must not change while it is shared. */
    template <typename Sequence>
        requires std::same_as<std::remove_const_t<Sequence>, juce::MidiMessageSequence>
    PlayableNotes(std::shared_ptr<Sequence> sequence)
        : events(sequence != nullptr ? eventsOf(*sequence) : std::span<const Event* const>()),
          owner(std::move(sequence))
    {
    }

    /** The owner keeps the events alive and unchanged while any copy of this is held. */
    PlayableNotes(std::shared_ptr<const void> eventsOwner, std::span<const Event* const> ownEvents)
        : events(ownEvents), owner(std::move(eventsOwner))
    {
    }

    std::span<const Event* const> getEvents() const { return events; }
    int getNumEvents() const { return static_cast<int>(events.size()); }

    /** The time of the last event, 0 without events. */
    double getEndTime() const { return events.empty() ? 0.0 : events.back()->message.getTimeStamp(); }

    /** True while there is anything to play from, even an empty sequence. */
    explicit operator bool() const { return owner != nullptr; }
    bool operator==(std::nullptr_t) const { return owner == nullptr; }

private:
    static std::span<const Event* const> eventsOf(const juce::MidiMessageSequence& sequence)
    {
        return { sequence.begin(), sequence.end() };
    }

    std::span<const Event* const> events;
    std::shared_ptr<const void> owner;
};

/** There are notes and none of them ends: they sound until they are stopped. */
inline bool hasNoNoteOff(const PlayableNotes& notes)
{
    return notes.getNumEvents() > 0
           && std::ranges::none_of(notes.getEvents(), [](const auto* event) { return event->message.isNoteOff(); });
}
} // namespace Orvanta::Playback
