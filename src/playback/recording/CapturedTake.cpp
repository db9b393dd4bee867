/*
 * Replays log entries, in their order, into a growing sequence that is cut into segments. Events
 * collect in `current` until a segment or the capture finishes; then the held notes are ended and
 * the sequence moves into `segments`. Ticks are turned into quarter notes only for a segment's
 * start and end.
 */
#include "playback/recording/CapturedTake.h"

#include "core/sequencer/base/Ticks.h"

namespace Orvanta
{
using Core::Sequencer::ticksPerQuarterNote;

void CapturedTake::apply(const CaptureLog::Entry& entry)
{
    using enum CaptureLog::Kind;

    switch (entry.kind)
    {
        // Drops everything from the capture before, including getLastCaptured(); only the choice
        // of time base is kept.
        case captureStarted:
            *this = CapturedTake(times);
            inProgress = true;
            break;

        case midiEvent:
            addEvent(entry.message, entry.tick);
            break;

        case timeBroken:
            flushHeldNotes(entry.tick);
            break;

        case segmentStarted:
            segmentStartTick = entry.tick;
            break;

        case segmentFinished:
            finishSegment(entry.tick);
            break;

        // An empty last segment is not stored, so the last captured sequence may be an earlier
        // segment's.
        case captureFinished:
            finishSegment(entry.tick);
            lastCaptured = segments.empty() ? nullptr : segments.back().sequence;
            inProgress = false;
            break;

        case captureCleared:
            lastCaptured.reset();
            break;
    }
}

std::unique_ptr<juce::MidiMessageSequence> CapturedTake::merge() const
{
    auto merged = std::make_unique<juce::MidiMessageSequence>();

    for (const auto& segment : segments)
        merged->addSequence(*segment.sequence, 0.0);

    merged->addSequence(current, 0.0);
    merged->updateMatchedPairs();
    return merged;
}

void CapturedTake::addEvent(const juce::MidiMessage& message, double tick)
{
    // JUCE counts a note-on of velocity 0 as a note-off, so that ends a held note too.
    if (message.isNoteOn())
        heldNoteStarts[{ message.getChannel(), message.getNoteNumber() }] = tick;
    else if (message.isNoteOff())
        heldNoteStarts.erase({ message.getChannel(), message.getNoteNumber() });

    // Each segment counts from its own first event, of whatever type: with fromFirstEvent, events
    // at ticks 100 and 150 are stored at 0 and 50.
    if (current.getNumEvents() == 0)
        firstEventTick = tick;

    store(message, tick);
}

void CapturedTake::store(const juce::MidiMessage& message, double tick)
{
    current.addEvent(message.withTimeStamp(times == CaptureTimes::fromFirstEvent ? tick - firstEventTick : tick));
}

// A note that started at tick 130 and is flushed at 120 ends at 130, never before its start.
void CapturedTake::flushHeldNotes(double tick)
{
    // A block may carry a note that starts after its own end.
    for (const auto& [note, start] : heldNoteStarts)
        store(juce::MidiMessage::noteOff(note.first, note.second), std::max(tick, start));

    heldNoteStarts.clear();
}

void CapturedTake::finishSegment(double tick)
{
    // Nothing can be held here either, because each held note also has its note-on in `current`.
    if (current.getNumEvents() == 0)
        return;

    flushHeldNotes(tick);
    current.updateMatchedPairs();
    segments.push_back({ .sequence = std::make_shared<juce::MidiMessageSequence>(std::exchange(current, {})),
                         .startPosition = segmentStartTick / ticksPerQuarterNote,
                         .endPosition = tick / ticksPerQuarterNote });
}
} // namespace Orvanta
