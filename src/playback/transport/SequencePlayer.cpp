/*
 * Plays a sequence of timed notes into MIDI buffers, block by block, and can change to another
 * sequence without cutting the notes that both share. setSequence() only decides what becomes of
 * each sounding note; the next renderBlock() sends the resulting note-offs, chases notes already
 * under way, plays the events up to the block's end and wraps around at the loop's end. `position`
 * and `cursor` move together: the cursor is the first event not yet played. `soundingNotes` has
 * one entry per key, kept up to date by send(), through which the note messages pass. Times are in
 * ticks.
 */
#include "playback/transport/SequencePlayer.h"

#include <span>

namespace Orvanta::Playback
{
namespace
{
using Event = juce::MidiMessageSequence::MidiEventHolder;

/** Times closer than this many ticks count as the same. */
constexpr double tolerance = 1.0e-6;

constexpr double secondsPerMinute = 60.0;

double timeOf(const Event* event)
{
    return event->message.getTimeStamp();
}

// A note without a note-off ends at infinity, so it passes the tests for a long enough rest.
double endOf(const Event* noteOn)
{
    return noteOn->noteOffObject != nullptr ? timeOf(noteOn->noteOffObject) : std::numeric_limits<double>::infinity();
}

/** False also for a note that starts or ends right at the tick. */
bool isUnderWay(const Event* noteOn, double tick)
{
    return noteOn != nullptr && timeOf(noteOn) < tick - tolerance && endOf(noteOn) > tick + tolerance;
}

std::span<const Event* const> eventsOf(const PlayableNotes& sequence)
{
    return sequence.getEvents();
}

// A binary search, which relies on the events being in time order. Of several events at the tick
// it finds the first; past the last event it gives the number of events.
std::size_t firstIndexAt(const PlayableNotes& sequence, double tick)
{
    const auto events = eventsOf(sequence);
    return static_cast<std::size_t>(std::ranges::lower_bound(events, tick, {}, timeOf) - events.begin());
}

std::size_t keyOf(const juce::MidiMessage& message)
{
    return static_cast<std::size_t>(message.getNoteNumber()) % SequencePlayer::numKeys;
}

/** For each key its latest note-on that sounds at the tick, or null. */
auto notesSoundingAt(const PlayableNotes& sequence, double tick)
{
    std::array<const Event*, SequencePlayer::numKeys> notes {};

    for (const auto* event : eventsOf(sequence))
    {
        if (timeOf(event) > tick)
            break;

        // A note that starts exactly at the tick counts here, though not in isUnderWay():
        // playUntil() is still going to play that one.
        if (event->message.isNoteOn() && tick < endOf(event))
            notes[keyOf(event->message)] = event;
    }

    return notes;
}

// With a length of 3840, position 4000 becomes 160. A result within the tolerance of either end
// becomes 0, so that rounding cannot leave the player just before the end. The early return keeps
// std::fmod from dividing by zero.
double wrapIntoLength(double position, double length)
{
    if (length <= tolerance)
        return 0.0;

    const auto remainder = std::fmod(position, length);
    return remainder < tolerance || length - remainder < tolerance ? 0.0 : remainder;
}
} // namespace

/** The samples being rendered. */
struct SequencePlayer::Output
{
    juce::MidiBuffer& buffer;
    int startSample;
    int numSamples;
    double numTicks;

    int sampleAt(double ticksFromStart) const
    {
        // With 512 ticks in 256 samples, tick 101 falls on 50.5 and goes to sample 50. The clamp
        // puts an event on the block's very end onto its last sample. Both divisors must be
        // positive, which renderBlock() checks.
        const auto offset = std::clamp(ticksFromStart / (numTicks / numSamples), 0.0, numSamples - 1.0);
        return startSample + static_cast<int>(offset);
    }
};

void SequencePlayer::setSequence(PlayableNotes newSequence, float newVelocityScale, const SwitchOptions& options)
{
    // Holds on to the old sequence until the function returns, as letEndingNotesRing() still looks
    // up its notes.
    const auto oldSequence = std::exchange(sequence, std::move(newSequence));
    const auto continues = sequence != nullptr && !options.restart;

    velocityScale = std::clamp(newVelocityScale, 0.0f, 1.0f);
    length = sequence != nullptr ? sequence.getEndTime() : 0.0;
    seek(continues ? wrapIntoLength(position, length) : 0.0);
    // A restart chases nothing. It also switches legato off, which below needs a value here.
    chaseMinimum = continues ? options.chaseMinimum : std::nullopt;
    switchPending = true;

    for (auto& note : soundingNotes)
    {
        if (!note)
            continue;

        // A note without an `offTick` compares as less than any number and so does not survive at
        // this point; keepContinuingNotes() or letEndingNotesRing() may still save it.
        note->survivesSwitch = continues && note->offTick > position + tolerance;

        // If the new sequence saves this note, its own note-off is to end it, not an end left from
        // an earlier switch.
        if (!note->survivesSwitch)
            note->offTick.reset();
    }

    if (continues)
        keepContinuingNotes();

    if (options.legato && chaseMinimum && oldSequence != nullptr)
        letEndingNotesRing(oldSequence, *chaseMinimum);

    publishProgress();
}

void SequencePlayer::seek(double tick)
{
    position = tick;
    cursor = sequence != nullptr ? firstIndexAt(sequence, tick) : 0;
}

// A key that the new sequence also holds across the position just sounds on, without a note-off or
// a new attack.
void SequencePlayer::keepContinuingNotes()
{
    const auto newNotes = notesSoundingAt(sequence, position);

    for (std::size_t key = 0; key < numKeys; ++key)
        if (soundingNotes[key] && isUnderWay(newNotes[key], position))
            soundingNotes[key]->survivesSwitch = true;
}

void SequencePlayer::letEndingNotesRing(const PlayableNotes& oldSequence, double longestRest)
{
    const auto oldNotes = notesSoundingAt(oldSequence, position);

    for (std::size_t key = 0; key < numKeys; ++key)
    {
        auto& note = soundingNotes[key];

        if (!note || note->survivesSwitch || oldNotes[key] == nullptr)
            continue;

        const auto end = endOf(oldNotes[key]);
        const auto rest = end - position;

        // With a longest rest of 120 at position 900, an old note ending at 960 rings on, while
        // one ending at 1100 is cut. If the new sequence started the key before that end, send()
        // would replace the entry and the pending note-off would be lost.
        if (rest > tolerance && rest < longestRest && !startsNoteBefore(note->channel, key, end))
        {
            note->survivesSwitch = true;
            note->offTick = end;
        }
    }
}

bool SequencePlayer::startsNoteBefore(int channel, std::size_t key, double tick) const
{
    for (const auto* event : eventsOf(sequence).subspan(firstIndexAt(sequence, position - tolerance)))
    {
        if (timeOf(event) >= tick - tolerance)
            break;

        if (event->message.isNoteOn() && event->message.isForChannel(channel) && keyOf(event->message) == key)
            return true;
    }

    return false;
}

bool SequencePlayer::renderBlock(juce::MidiBuffer& out, int numSamples, int startSample, juce::MidiBuffer* switchTarget)
{
    // Returns before touching `switchPending`, so an empty block leaves the switch for the next
    // one.
    if (numSamples <= 0)
        return true;

    // Comes before the test for a null sequence, because taking the sequence away also has to end
    // its notes.
    if (std::exchange(switchPending, false))
        endSwitchedNotes(switchTarget != nullptr ? *switchTarget : out, startSample);

    if (sequence == nullptr)
        return publishProgress();

    const auto seconds = timing.sampleRate > 0.0 ? numSamples / timing.sampleRate : 0.0;
    // At 120 bpm and 960 ticks per quarter, half a second makes 960 ticks.
    const auto numTicks = timing.bpm / secondsPerMinute * seconds * timing.ticksPerQuarter;
    // Taken out, so that only one block after a switch chases notes.
    const auto shortestChase = std::exchange(chaseMinimum, std::nullopt);

    // Written as a negation so that NaN is caught as well.
    if (!(numTicks > 0.0 && std::isfinite(numTicks)))
        return true;

    const Output output { out, startSample, numSamples, numTicks };
    // Covers the whole block, including what lies behind a loop's end, since `position` has not
    // wrapped yet. Running first, it places these note-offs ahead of a note-on at the same sample.
    endRingingNotes(output);

    if (shortestChase)
        chaseNotes(output, *shortestChase);

    playUntil(position + numTicks, output, 0.0);

    // Repeats for a block longer than the loop: from position 0, 1000 ticks with a loop of 300
    // wrap three times and leave the position at 100.
    for (const auto loopEnd = getLoopEnd(); loopEnd && position >= *loopEnd;)
        wrapAround(*loopEnd, output);

    return publishProgress();
}

void SequencePlayer::endSwitchedNotes(juce::MidiBuffer& out, int sample)
{
    for (std::size_t key = 0; key < numKeys; ++key)
        if (const auto& note = soundingNotes[key]; note && !note->survivesSwitch)
            send(juce::MidiMessage::noteOff(note->channel, static_cast<int>(key)), out, sample);
}

void SequencePlayer::endRingingNotes(const Output& output)
{
    for (std::size_t key = 0; key < numKeys; ++key)
    {
        const auto& note = soundingNotes[key];

        if (note && note->offTick && *note->offTick <= position + output.numTicks + tolerance)
            send(juce::MidiMessage::noteOff(note->channel, static_cast<int>(key), 1.0f), output.buffer,
                 output.sampleAt(*note->offTick - position));
    }
}

void SequencePlayer::chaseNotes(const Output& output, double shortestRest)
{
    // The isUnderWay() test has to come first, as it rejects the null entries. The original
    // note-on is sent late, at the block's start, unless its key already sounds or too little of
    // the note is left.
    for (const auto* noteOn : notesSoundingAt(sequence, position))
        if (isUnderWay(noteOn, position) && !soundingNotes[keyOf(noteOn->message)]
            && endOf(noteOn) - position >= shortestRest)
            send(noteOn->message, output.buffer, output.startSample);
}

/** `tickOffset` is how much of the block has passed at `position`. */
void SequencePlayer::playUntil(double endTick, const Output& output, double tickOffset)
{
    const auto events = eventsOf(sequence);

    // An event exactly at `endTick` is left for the next block.
    while (cursor < events.size() && timeOf(events[cursor]) < endTick)
    {
        const auto groupStart = cursor;
        const auto time = timeOf(events[cursor]);
        const auto sample = output.sampleAt(time - position + tickOffset);

        // Note-offs go first, so that a key which ends and starts at the same tick is left sounding.
        for (; cursor < events.size() && timeOf(events[cursor]) == time; ++cursor)
            if (events[cursor]->message.isNoteOff())
                send(events[cursor]->message, output.buffer, sample);

        for (const auto* event : events.subspan(groupStart, cursor - groupStart))
            if (event->message.isNoteOn())
                send(event->message, output.buffer, sample);
    }

    position = endTick;
}

void SequencePlayer::wrapAround(double loopEnd, const Output& output)
{
    const auto overshoot = position - loopEnd;
    const auto ticksBeforeWrap = output.numTicks - overshoot;

    // A block that ends exactly on the loop's end has not reached the note-offs there.
    for (const auto* event : eventsOf(sequence).subspan(cursor))
        if (event->message.isNoteOff())
            send(event->message, output.buffer, output.sampleAt(ticksBeforeWrap));

    // Moves pending ends into the new pass: with a loop end of 3840, an end at 3900 becomes 60.
    for (auto& note : soundingNotes)
        if (note && note->offTick)
            *note->offTick -= loopEnd;

    seek(0.0);

    // Not positive when the position was already past the loop's end before this block, as after a
    // change to a shorter loop. The next block then starts from the top.
    if (ticksBeforeWrap > 0.0)
        playUntil(overshoot, output, ticksBeforeWrap);
}

/** Of a note-on or note-off. */
void SequencePlayer::send(juce::MidiMessage message, juce::MidiBuffer& out, int sample)
{
    if (message.isNoteOn())
        message.multiplyVelocity(velocityScale);

    auto& note = soundingNotes[keyOf(message)];

    // Asked again after the scaling: a velocity scaled to 0 makes the message count as a note-off,
    // so the key is not recorded as sounding.
    if (message.isNoteOn())
        note = SoundingNote { .channel = message.getChannel() };
    else
        note.reset();

    out.addEvent(message, sample);
}

/** A sequence without length does not loop: it would start its notes again in every block. */
std::optional<double> SequencePlayer::getLoopEnd() const
{
    // Rounds up to whole loop lengths: 5000 ticks with a loop length of 3840 end at 7680.
    if (timing.loopLength > 0.0 && length > tolerance)
        return std::ceil(length / timing.loopLength) * timing.loopLength;

    return std::nullopt;
}

/** Returns whether there is more to play. */
bool SequencePlayer::publishProgress()
{
    const auto playableLength = std::max(length, getLoopEnd().value_or(0.0));
    // The end itself still counts as more to play, because playUntil() leaves the events there,
    // often the last note-offs, to the next block.
    const auto hasMore = sequence != nullptr && sequence.getNumEvents() > 0 && position <= playableLength;

    if (hasMore)
        progress = playableLength > 0.0 ? static_cast<float>(position / playableLength) : 0.0f;
    else
        progress = noProgress;

    lastPosition = position;
    hasSequence = sequence != nullptr;
    return hasMore;
}

// Relies on what publishProgress() stored last. Position 960 of 3840 gives 0.25, and a position
// past the reference gives 1.
float SequencePlayer::getProgressOf(double referenceLength) const
{
    if (!hasSequence || referenceLength <= 0.0)
        return noProgress;

    return static_cast<float>(std::clamp(lastPosition / referenceLength, 0.0, 1.0));
}
} // namespace Orvanta::Playback
