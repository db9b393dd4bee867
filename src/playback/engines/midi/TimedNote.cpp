#include "playback/engines/midi/TimedNote.h"

#include <map>

namespace Orvanta::Playback
{
namespace
{
using Core::Sequencer::NoteEvent;

/** Matching pairs ends a note where its key is struck again. Of two notes that start together, that leaves one without
    length and its real note-off over, so a spare note-off goes to the latest note if that has no length. */
class KeyPairing final
{
public:
    void start(std::vector<TimedNote>& notes, const NoteEvent& noteOn)
    {
        std::erase_if(withoutLength, [&](std::size_t index) { return notes[index].start < noteOn.time; });

        open.push_back(notes.size());
        notes.push_back(
            { .start = noteOn.time, .channel = noteOn.channel, .key = noteOn.key, .velocity = noteOn.velocity });
    }

    void end(std::vector<TimedNote>& notes, const NoteEvent& noteOff)
    {
        auto& candidates = open.empty() ? withoutLength : open;

        if (candidates.empty())
            return;

        const auto index = candidates.back();
        candidates.pop_back();

        auto& note = notes[index];
        note.end = noteOff.time;
        note.releaseVelocity = noteOff.velocity;

        if (note.end <= note.start)
            withoutLength.push_back(index);
    }

private:
    std::vector<std::size_t> open, withoutLength;
};
} // namespace

std::vector<TimedNote> toTimedNotes(const Core::Sequencer::NoteEvents& events)
{
    std::vector<TimedNote> notes;
    notes.reserve(events.size() / 2);
    std::map<std::pair<int, int>, KeyPairing> pairings;

    for (const auto& event : events)
    {
        auto& pairing = pairings[{ event.channel, event.key }];

        if (event.startsNote())
            pairing.start(notes, event);
        else
            pairing.end(notes, event);
    }

    return notes;
}
} // namespace Orvanta::Playback
