/*
 * Turns a sequence into note-ons and note-offs, block by block. setSequence() swaps in a new list
 * under the lock, and the next schedule() first fits the sounding notes to it, even when stopped.
 * While playing, a block is one pass over the song, or two around a loop wrap. A cursor into the
 * notes, sorted by start, finds what begins, and the list of sounding notes tells what still has
 * to end.
 */
#include "playback/engines/midi/NoteScheduler.h"

#include "core/sequencer/base/Ticks.h"
#include "playback/engines/midi/MidiEvents.h"

namespace Orvanta::Playback
{
namespace
{
double toTicks(double quarterNotes)
{
    return quarterNotes * Core::Sequencer::ticksPerQuarterNote;
}

juce::MidiMessage noteOffOf(const TimedNote& note)
{
    return juce::MidiMessage::noteOff(note.channel, note.key, note.releaseVelocity);
}
} // namespace

int NoteScheduler::Pass::sampleOf(double tick) const
{
    // A tick 511.7 samples into a 512-sample block rounds to 512 and is clamped to 511. The clamp
    // comes before the cast, because a double beyond the range of int cannot be converted.
    const auto sample = firstSample + std::round((tick - startTick) / ticksPerSample);
    return static_cast<int>(std::clamp<double>(sample, firstSample, lastSample));
}

NoteScheduler::NoteScheduler()
{
    // Together with the limit in play(), this keeps push_back() from allocating on the audio
    // thread.
    soundingNotes.reserve(maxSoundingNotes);
}

void NoteScheduler::setSequence(const Core::Sequencer::NoteEvents& sequence)
{
    // Converted before the lock is taken. As `replacement` is declared before the guard, the old
    // notes are also freed after the lock is released.
    auto replacement = toTimedNotes(sequence);

    const juce::SpinLock::ScopedLockType guard(sequenceLock);
    notes.swap(replacement);
    sequenceChanged = true;
}

void NoteScheduler::schedule(const EngineBlock& block, int numSamples, juce::MidiBuffer& out)
{
    const juce::SpinLock::ScopedLockType guard(sequenceLock);

    if (std::exchange(sequenceChanged, false))
        adoptNewSequence(toTicks(block.position.getPpqPosition().orFallback(0.0)), out);

    if (block.position.getIsPlaying() && block.record.isValidFor(numSamples))
        playBlock(block.record, numSamples, out);
}

template <typename Predicate>
void NoteScheduler::cutNotes(Predicate&& shouldCut, int sample, juce::MidiBuffer& out)
{
    // The predicate runs twice for each note, here and in the erase below, and must answer the
    // same both times, or a note would lose its note-off or get two.
    for (const auto& note : soundingNotes)
        if (shouldCut(note))
            out.addEvent(juce::MidiMessage::noteOff(note.channel, note.key, MidiEvents::cutVelocity), sample);

    std::erase_if(soundingNotes, shouldCut);
}

void NoteScheduler::adoptNewSequence(double tick, juce::MidiBuffer& out)
{
    // The old index may lie beyond the end of the new list, and moveCursorTo() reads the notes
    // around it.
    cursor = 0;

    if (soundingNotes.empty())
        return;

    moveCursorTo(tick);
    std::array<const TimedNote*, MidiEvents::numKeys> inProgress {};

    // These notes start before `tick`. If several on one key are still in progress, the one that
    // starts last wins.
    for (const auto& note : std::span(notes).first(cursor))
        if (note.end > tick)
            inProgress[static_cast<std::size_t>(note.key)] = &note;

    const auto successorOf = [&](const TimedNote& note) { return inProgress[static_cast<std::size_t>(note.key)]; };
    cutNotes([&](const TimedNote& note) { return successorOf(note) == nullptr; }, 0, out);

    for (auto& note : soundingNotes)
    {
        // Just the times are taken over; the channel stays that of the note-on, so the note-off
        // will match it.
        note.start = successorOf(note)->start;
        note.end = successorOf(note)->end;
    }
}

void NoteScheduler::playBlock(const Transport::BlockRecord& record, int numSamples, juce::MidiBuffer& out)
{
    const auto& jump = record.jump;
    const auto wraps = jump && jump->isLoopWrap();

    Pass pass { .startTick = toTicks(record.startPosition),
                .endTick = toTicks(record.endPosition),
                .ticksPerSample = toTicks(record.quarterNotesPerSample),
                .lastSample = numSamples - 1 };

    // What a locate has left behind is ended by the block after it.
    if (!jump || wraps)
        cutNotes([now = pass.startTick](const TimedNote& note) { return now < note.start || now > note.end; }, 0, out);

    // Without a finite rate no tick can be placed on a sample, but the cuts above still go out.
    if (!std::isfinite(pass.ticksPerSample))
        return;

    if (wraps)
    {
        // Rounding must not put a note-on behind the note-off that the wrap gives it.
        auto upToLoopEnd = pass;
        upToLoopEnd.endTick = toTicks(jump->fromPosition);
        upToLoopEnd.lastSample = jump->sampleOffset;

        play(upToLoopEnd, out);
        // With the wrap at sample 200 of 512, the first pass covers samples 0 to 200, every note
        // is cut at 200, and the second pass covers 200 to 511. The cuts must be added before that
        // pass, so that they precede its note-ons at sample 200.
        cutNotes([](const TimedNote&) { return true; }, jump->sampleOffset, out);

        pass.startTick = toTicks(jump->toPosition);
        pass.firstSample = jump->sampleOffset;
    }

    play(pass, out);
}

void NoteScheduler::play(const Pass& pass, juce::MidiBuffer& out)
{
    // The end is exclusive, so a note that ends on `endTick` is left to the pass that starts
    // there.
    const auto endsHere = [&](const TimedNote& note) { return note.end >= pass.startTick && note.end < pass.endTick; };

    // Old notes end before new ones start, so a key repeated at the same sample is released before
    // it is struck.
    for (const auto& note : soundingNotes)
        if (endsHere(note))
            out.addEvent(noteOffOf(note), pass.sampleOf(note.end));

    std::erase_if(soundingNotes, endsHere);

    for (moveCursorTo(pass.startTick); cursor < notes.size() && notes[cursor].start < pass.endTick; ++cursor)
    {
        // The cursor still advances, so a note over the limit is skipped, not started late.
        if (soundingNotes.size() == maxSoundingNotes)
            continue;

        const auto& note = notes[cursor];
        out.addEvent(juce::MidiMessage::noteOn(note.channel, note.key, note.velocity), pass.sampleOf(note.start));

        if (endsHere(note))
            out.addEvent(noteOffOf(note), pass.sampleOf(note.end));
        else
            soundingNotes.push_back(note);
    }
}

void NoteScheduler::moveCursorTo(double tick)
{
    // The cursor belongs at the first note that does not start before `tick`: with starts 0, 480
    // and 960, tick 480 gives 1. When blocks follow on from each other it is already there, and
    // the binary search is needed just after a jump or an edit.
    const auto isPast = [tick](const TimedNote& note) { return note.start < tick; };
    const auto isThere =
        (cursor == 0 || isPast(notes[cursor - 1])) && (cursor == notes.size() || !isPast(notes[cursor]));

    if (!isThere)
        cursor = static_cast<std::size_t>(std::ranges::partition_point(notes, isPast) - notes.begin());
}
} // namespace Orvanta::Playback
