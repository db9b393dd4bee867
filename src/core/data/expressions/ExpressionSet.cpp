/*
 * Derives a pattern with more notes by copying it an octave up. writeWithNoteCount does the work
 * in buffers that the caller can reuse, and withNoteCount wraps the result in a new set. Doubling
 * appends notes and events at the end, so the note list is sorted afterwards, then the events are
 * indexed anew and sorted.
 */
#include "core/data/expressions/ExpressionSet.h"

#include "core/data/expressions/ExpressionSets.h"
#include "core/music_theory/Pitch.h"
#include "platform/StableSort.h"

#include <algorithm>

namespace Orvanta::Core::Data
{

namespace
{
// Copies by value, since push_back may move the events, and stops at the original count so that it
// skips its own copies. Each copy's id follows that of the last event.
void doubleEvents(ExpressionEvents& events, int noteNumber, int doubledNoteNumber)
{
    for (size_t i = 0, originalCount = events.size(); i < originalCount; ++i)
    {
        if (auto copy = events[i]; copy.noteNumber == noteNumber)
        {
            copy.noteId = events.back().noteId + 1;
            copy.noteNumber = doubledNoteNumber;
            events.push_back(copy);
        }
    }
}

// {60, 64, 67} with a count of 5 gains 72 and 76 and stops.
void doubleNotesUpwards(ExpressionsData& data, int noteCount)
{
    using MusicTheory::highestMidiPitch, MusicTheory::semitonesPerOctave;
    auto& notes = data.metaData.allNotesNumber;

    // The loop also reaches the notes that it appends, so a second pass would find nothing to add.
    for (size_t i = 0; i < notes.size() && std::ssize(notes) < noteCount; ++i)
    {
        const auto note = notes[i];

        // The octave above would leave the MIDI range.
        if (note < 0 || note > highestMidiPitch - semitonesPerOctave)
            continue;

        if (const auto doubled = note + semitonesPerOctave; std::ranges::find(notes, doubled) == notes.end())
        {
            notes.push_back(doubled);
            doubleEvents(data.events, note, doubled);
        }
    }
}
} // namespace

ExpressionType ExpressionSet::getType() const
{
    constexpr auto ignoreCase = true;
    const auto position = ExpressionSets::getExpressionTypeNames().indexOf(folder, ignoreCase);
    // The cast holds only while the names stand in the order of the enum.
    return position < 0 ? ExpressionType::none : static_cast<ExpressionType>(position);
}

ExpressionSet ExpressionSet::withNoteCount(int noteCount) const
{
    ExpressionsData data;
    ExpressionEvents sortRoom;
    writeWithNoteCount(noteCount, data, sortRoom);
    return withExpressionsData(std::move(data));
}

void ExpressionSet::writeWithNoteCount(int noteCount, ExpressionsData& data, ExpressionEvents& sortRoom) const
{
    // Assigned, so that the room is kept.
    data.metaData = expressionsData.metaData;
    data.events = expressionsData.events;
    doubleNotesUpwards(data, noteCount);

    auto& notes = data.metaData.allNotesNumber;
    std::ranges::sort(notes);

    // Sorting may have moved the notes: {48, 64} with a count of 3 becomes {48, 60, 64}, so the
    // events on 64 go from index 1 to 2.
    for (auto& event : data.events)
        if (const auto note = std::ranges::find(notes, event.noteNumber); note != notes.end())
            event.noteIndex = static_cast<int>(note - notes.begin());

    Platform::stableSort(data.events, sortRoom, std::ranges::less {},
                         [](const auto& event) { return std::pair(event.position, event.noteNumber); });
}

ExpressionSet ExpressionSet::withExpressionsData(ExpressionsData data) const
{
    auto copy = *this;
    copy.expressionsData = std::move(data);
    copy.index = 0;
    copy.indexInType = 0;
    return copy;
}
} // namespace Orvanta::Core::Data
