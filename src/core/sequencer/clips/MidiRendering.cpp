/*
 * Turns transformed notes into timed MIDI events, written to a JUCE sequence or to a flat vector
 * of NoteEvent. Both renderNotes overloads take their notes from renderInOrder, which converts
 * them one by one with renderNote, sorts them by start and drops duplicates, so both outputs get
 * the same notes in the same order. Matching the pairs comes last, once the events are in.
 */
#include "core/sequencer/clips/MidiRendering.h"

#include "core/music_theory/Pitch.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/NoteData.h"

#include <algorithm>
#include <array>
#include <span>

namespace Orvanta::Core::Sequencer
{
std::optional<RenderedNote> renderNote(const TransformedNote& note, const MidiRenderOptions& options, NoteEnding ending)
{
    // The start is compared with the start offset alone, not with the skip, so a note that begins
    // inside the skipped part can still be heard.
    if ((options.skipRepeats && note.isRepeat) || note.start < options.startOffset
        || note.key > MusicTheory::highestMidiPitch)
        return std::nullopt;

    // With a start offset of 100 and a skip of 50 the origin is 150. A note from 120 to 200 then
    // starts at 0, not -30, and ends at 50; one from 120 to 140 would end at -10 and is dropped
    // below.
    const auto origin = options.startOffset + options.skip;
    const auto on = std::max(note.start - origin, 0.0);
    const auto velocity = options.velocity >= 0.0f ? options.velocity : note.velocity / float { highestVelocity };
    RenderedNote played { note.key, std::min(velocity, 1.0f), on, std::nullopt };

    if (ending == NoteEnding::hold)
        return played;

    // An open-ended note lasts until the end limit, or for one quarter note without a limit. The
    // limit is already in output time, so the origin is not taken from it.
    const auto end = note.isOpenEnded() ? options.endLimit.value_or(on + ticksPerQuarterNote) : note.getEnd() - origin;
    played.off = std::min(end, options.endLimit.value_or(end));
    // Drops what has no length left, such as a note that starts exactly at the end limit.
    return on < *played.off ? std::optional(played) : std::nullopt;
}

NoteEvent NoteEvent::noteOn(std::uint8_t key, float velocity, double time)
{
    return { .time = time, .key = key, .velocity = juce::MidiMessage::floatValueToMidiByte(velocity), .isOn = true };
}

NoteEvent NoteEvent::noteOff(std::uint8_t key, float velocity, double time)
{
    return { .time = time, .key = key, .velocity = juce::MidiMessage::floatValueToMidiByte(velocity), .isOn = false };
}

juce::MidiMessage NoteEvent::toMessage() const
{
    auto message =
        isOn ? juce::MidiMessage::noteOn(channel, key, velocity) : juce::MidiMessage::noteOff(channel, key, velocity);
    message.setTimeStamp(time);
    return message;
}

void NoteEvents::add(const NoteEvent& event)
{
    // From the end, as events mostly come in order.
    auto at = events.size();

    // Stops behind the last event that is not later, so equal times keep the order of adding: 10
    // added to 0, 10, 20 goes to index 2. Note-offs added before a note-on at the same time rely
    // on this.
    while (at > 0 && !(events[at - 1].time <= event.time))
        --at;

    events.insert(events.begin() + static_cast<std::ptrdiff_t>(at), event);
}

void NoteEvents::addTime(double amount)
{
    if (amount != 0.0)
        for (auto& event : events)
            event.time += amount;
}

void NoteEvents::matchPairs()
{
    constexpr std::size_t numChannels = 16, numKeys = 128;
    // One flag for each key of each channel: key 60 is at 60 on channel 1 and at 188 on channel 2.
    // The remainders keep the index within the table.
    std::array<bool, numChannels * numKeys> sounding {};
    std::vector<NoteEvent> matched;
    bool isCopying = false;

    for (std::size_t index = 0; index < events.size(); ++index)
    {
        const auto event = events[index];
        auto& isSounding =
            sounding[(static_cast<std::size_t>(event.channel - 1) % numChannels) * numKeys + event.key % numKeys];

        if (isSounding && event.startsNote())
        {
            // Copied only from the first note-off that the events lack, which few of them do.
            if (!std::exchange(isCopying, true))
            {
                matched.reserve(events.size() + events.size() / 8);
                // Takes the events before this one; from here on each event is appended as the
                // loop reaches it.
                matched.assign(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(index));
            }

            // The velocity and isOn keep their defaults, which makes this a note-off of velocity
            // 0.
            matched.push_back({ .time = event.time, .channel = event.channel, .key = event.key });
        }

        isSounding = event.startsNote();

        if (isCopying)
            matched.push_back(event);
    }

    // When no note-off was lacking, the events stay as they are and nothing was allocated.
    if (isCopying)
        events.swap(matched);
}

void NoteEvents::addTo(juce::MidiMessageSequence& sequence) const
{
    for (const auto& event : events)
        sequence.addEvent(event.toMessage());

    sequence.updateMatchedPairs();
}

namespace
{
/** Keeps the first of identical notes, which start together: in each run of notes that start at one time, in their
    order. */
void dropRepeatedNotes(std::vector<RenderedNote>& playedNotes)
{
    // Velocity is not compared: of two notes with the same key, start and end, the first one's
    // velocity is played.
    const auto isSame = [](const RenderedNote& a, const RenderedNote& b) { return a.key == b.key && a.off == b.off; };
    std::size_t kept = 0;

    for (std::size_t runStart = 0; runStart < playedNotes.size();)
    {
        auto runEnd = runStart;

        while (runEnd < playedNotes.size() && playedNotes[runEnd].on == playedNotes[runStart].on)
            ++runEnd;

        const auto keptRunStart = kept;

        // Compacts in place. `kept` never passes `index`, so no note is overwritten before it is
        // read: A, A, B in one run becomes A, B with `kept` at 2.
        for (auto index = runStart; index < runEnd; ++index)
        {
            const auto& note = playedNotes[index];
            const auto keptRun = std::span(playedNotes).subspan(keptRunStart, kept - keptRunStart);

            if (std::ranges::none_of(keptRun, [&](const RenderedNote& other) { return isSame(note, other); }))
                playedNotes[kept++] = note;
        }

        runStart = runEnd;
    }

    playedNotes.resize(kept);
}

/** What renderNotes adds, in order. */
std::vector<RenderedNote> renderInOrder(const TransformedNotes& notes, const MidiRenderOptions& options,
                                        NoteEnding ending)
{
    std::vector<RenderedNote> playedNotes;
    playedNotes.reserve(notes.size());

    for (const auto& note : notes)
        if (const auto played = renderNote(note, options, ending))
            playedNotes.push_back(*played);

    // Events at one time stay in the order they were added. A note-off that came after the note-on of the next note
    // on its key would silence that note.
    std::ranges::stable_sort(playedNotes, {}, &RenderedNote::on);
    // Needs the sorted order, as it finds only duplicates whose equal starts lie side by side.
    dropRepeatedNotes(playedNotes);
    return playedNotes;
}
} // namespace

void renderNotes(const TransformedNotes& notes, const MidiRenderOptions& options, NoteEnding ending,
                 juce::MidiMessageSequence& midi)
{
    for (const auto& [key, velocity, on, off] : renderInOrder(notes, options, ending))
    {
        // The new message has time 0, and addEvent adds the given time to it.
        midi.addEvent(juce::MidiMessage::noteOn(renderedChannel, key, velocity), on);
        if (off)
            midi.addEvent(juce::MidiMessage::noteOff(renderedChannel, key, velocity), *off);
    }

    midi.updateMatchedPairs();
}

void renderNotes(const TransformedNotes& notes, const MidiRenderOptions& options, NoteEnding ending, NoteEvents& events)
{
    const auto playedNotes = renderInOrder(notes, options, ending);

    // Room for an on and an off per note. Reserving the exact size on each later call could
    // reallocate every time, so a list in use is left to grow by itself.
    if (events.empty())
        events.reserve(playedNotes.size() * 2);

    for (const auto& [key, velocity, on, off] : playedNotes)
    {
        events.add(NoteEvent::noteOn(key, velocity, on));
        if (off)
            events.add(NoteEvent::noteOff(key, velocity, *off));
    }

    // Goes through the whole list, as the new notes may strike keys that earlier events left
    // sounding.
    events.matchPairs();
}
} // namespace Orvanta::Core::Sequencer
