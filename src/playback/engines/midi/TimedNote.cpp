#include "playback/engines/midi/TimedNote.h"

#include <map>

namespace Orvanta::Playback
{
namespace
{
/** Matching pairs ends a note where its key is struck again. Of two notes that start together, that leaves one without
    length and its real note-off over, so a spare note-off goes to the latest note if that has no length. */
class KeyPairing final
{
public:
    void start(std::vector<TimedNote>& notes, const juce::MidiMessage& noteOn)
    {
        std::erase_if(withoutLength, [&](std::size_t index) { return notes[index].start < noteOn.getTimeStamp(); });

        open.push_back(notes.size());
        notes.push_back({ .start = noteOn.getTimeStamp(),
                          .channel = noteOn.getChannel(),
                          .key = noteOn.getNoteNumber(),
                          .velocity = noteOn.getVelocity() });
    }

    void end(std::vector<TimedNote>& notes, const juce::MidiMessage& noteOff)
    {
        auto& candidates = open.empty() ? withoutLength : open;

        if (candidates.empty())
            return;

        const auto index = candidates.back();
        candidates.pop_back();

        auto& note = notes[index];
        note.end = noteOff.getTimeStamp();
        note.releaseVelocity = noteOff.getVelocity();

        if (note.end <= note.start)
            withoutLength.push_back(index);
    }

private:
    std::vector<std::size_t> open, withoutLength;
};
} // namespace

std::vector<TimedNote> toTimedNotes(const juce::MidiMessageSequence& sequence)
{
    std::vector<TimedNote> notes;
    notes.reserve(static_cast<std::size_t>(sequence.getNumEvents() / 2));
    std::map<std::pair<int, int>, KeyPairing> pairings;

    for (const auto* event : sequence)
    {
        const auto& message = event->message;

        if (message.isNoteOn())
            pairings[{ message.getChannel(), message.getNoteNumber() }].start(notes, message);
        else if (message.isNoteOff())
            pairings[{ message.getChannel(), message.getNoteNumber() }].end(notes, message);
    }

    return notes;
}
} // namespace Orvanta::Playback
