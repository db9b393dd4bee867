/*
 * Prepares note sequences for a MIDI file and writes them. The steps share no state: two change
 * the sequences in place, one joins them into a new one, and the last turns them into a file.
 */
#include "plugin/export/MidiExport.h"

#include "core/sequencer/base/Ticks.h"
#include "platform/Files.h"

#include <map>
#include <optional>
#include <queue>

namespace Orvanta::Plugin::MidiExport
{
void endNotesOneTickEarly(juce::MidiMessageSequence& sequence)
{
    // Note-offs carry no link to their note here, so each is paired with the oldest start still
    // open on its key, whatever the channel.
    std::map<int, std::queue<double>> openStartsByKey;

    for (auto* event : sequence)
    {
        auto& message = event->message;
        auto& openStarts = openStartsByKey[message.getNoteNumber()];

        if (message.isNoteOn())
        {
            openStarts.push(message.getTimeStamp());
        }
        else if (message.isNoteOff())
        {
            // A note from 480 to 960 ends at 959; one from 480 to 481 keeps its end at 481.
            const auto earliest = openStarts.empty() ? 0.0 : openStarts.front() + 1.0;
            message.setTimeStamp(std::max(message.getTimeStamp() - 1.0, earliest));

            if (!openStarts.empty())
                openStarts.pop();
        }
    }

    // The moved ends may now be out of order, and the pairs are matched by that order.
    sequence.sort();
    sequence.updateMatchedPairs();
}

void removeLeadingSilence(Sequences& sequences)
{
    std::optional<double> earliest;

    // Empty sequences are skipped, as their start time reads as 0 and would prevent the shift.
    // Starts at 960 and 1440 become 0 and 480.
    for (const auto& sequence : sequences)
        if (sequence.getNumEvents() > 0 && (!earliest || sequence.getStartTime() < *earliest))
            earliest = sequence.getStartTime();

    for (auto& sequence : sequences)
        sequence.addTimeToMessages(-earliest.value_or(0.0));
}

juce::MidiMessageSequence merge(const Sequences& sequences)
{
    juce::MidiMessageSequence merged;

    for (const auto& sequence : sequences)
        merged.addSequence(sequence, 0.0);

    return merged;
}

juce::Result write(const Sequences& sequences, const juce::File& file)
{
    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote(static_cast<int>(Core::Sequencer::ticksPerQuarterNote));

    for (const auto& sequence : sequences)
        midiFile.addTrack(sequence);

    juce::MemoryOutputStream bytes;
    midiFile.writeTo(bytes);
    return Platform::replaceFileWithData(file, bytes.getData(), bytes.getDataSize());
}
} // namespace Orvanta::Plugin::MidiExport
