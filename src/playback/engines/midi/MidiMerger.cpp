/*
 * Gathers queued and live events in upcomingMidi, takes out those due in this block, adds the
 * track's notes and passes the result through the overlap filter. Whether all notes must end is
 * decided before scheduling, so that both the scheduler and the filter learn of it.
 */
#include "playback/engines/midi/MidiMerger.h"

namespace Orvanta::Playback
{
juce::MidiBuffer& MidiMerger::renderBlock(const EngineBlock& block, int numSamples)
{
    pendingMidi.moveInto(upcomingMidi);
    takeDueEvents(numSamples);

    const auto endsAllNotes = mustEndAllNotes(block);

    if (endsAllNotes)
        scheduler.forgetSoundingNotes();

    if (!block.liveInputOverride)
        scheduler.schedule(block, numSamples, blockMidi);

    using HeldNotes = NoteOverlapFilter::HeldNotes;
    overlapFilter.process(blockMidi, endsAllNotes ? HeldNotes::release : HeldNotes::keep);
    return blockMidi;
}

void MidiMerger::startAfresh()
{
    pendingMidi.moveInto(upcomingMidi);
    upcomingMidi.clear();
    requestReset();
}

void MidiMerger::takeDueEvents(int numSamples)
{
    blockMidi.clear();

    for (const auto event : upcomingMidi)
    {
        // In a block of 512 samples, an event at 700 is carried over to 188 of the next; a
        // negative position becomes 0.
        if (event.samplePosition < numSamples)
            blockMidi.addEvent(event.data, event.numBytes, std::max(0, event.samplePosition));
        else
            MidiEvents::add(carryOverMidi, event, -numSamples);
    }

    upcomingMidi.swapWith(carryOverMidi);
    carryOverMidi.clear();
}

bool MidiMerger::mustEndAllNotes(const EngineBlock& block)
{
    // Consumed before the early return, so that one request ends the notes once.
    const auto wasAskedTo = resetRequested.exchange(false);

    if (block.liveInputOverride)
        return wasAskedTo;

    const auto isPlaying = block.position.getIsPlaying();
    // True only in the first block after playing. Live input override leaves wasPlaying alone, so
    // a stop during it is noticed afterwards.
    const auto hasStopped = std::exchange(wasPlaying, isPlaying) && !isPlaying;

    return wasAskedTo || hasStopped || std::any_of(blockMidi.cbegin(), blockMidi.cend(), MidiEvents::isAllNotesOff);
}
} // namespace Orvanta::Playback
