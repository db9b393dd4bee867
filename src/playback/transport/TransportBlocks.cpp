/*
 * Works out what each audio block covers of the song and hands it back as a BlockRecord. A playing
 * host leads through followHost(); otherwise advanceOwnClock() counts samples, and while stopped
 * it yields a block without length. Both paths let playThrough() set the block's end and any loop
 * wrap, and then findBeatCrossing() look for a beat, which relies on that end and jump. What one
 * block leaves in nextPosition, lastBlockEnd and lastHostPosition decides where the next one
 * starts and whether it counts as a jump.
 */
#include "playback/transport/Transport.h"

#include "platform/FloatComparison.h"

namespace Orvanta::Playback
{
using Platform::approximatelyEqual;

namespace
{
using Loop = juce::Range<double>;
using Samples = juce::Range<int>;
using TimeSignature = Transport::TimeSignature;

constexpr double secondsPerMinute = 60.0;
constexpr double quarterNotesPerWholeNote = 4.0;

/** A host position that is further than this from the predicted one counts as a jump. */
constexpr double hostJitterInSamples = 2.0;

// In quarter notes: 0.5 for 6/8. A host's signature is stored unchecked, hence the fallback for a
// denominator that cannot be divided by.
double beatLength(TimeSignature signature)
{
    return signature.denominator > 0 ? quarterNotesPerWholeNote / signature.denominator : 1.0;
}

// In quarter notes: 3 for 6/8, and 4 when the signature is unusable, so that callers can divide by
// it.
double barLength(TimeSignature signature)
{
    const auto isValid = signature.numerator > 0 && signature.denominator > 0;
    return isValid ? beatLength(signature) * signature.numerator : quarterNotesPerWholeNote;
}

double positiveRemainder(double value, double divisor)
{
    // fmod keeps the sign of the value: -1 in a bar of 4 beats gives -1, which becomes 3, the
    // bar's last beat. Positions before 0 occur during a count-in.
    const auto remainder = std::fmod(value, divisor);
    return remainder < 0.0 ? remainder + divisor : remainder;
}

/** Of a position given in beats from the start of the song. */
double beatInBar(double beats, TimeSignature signature)
{
    return signature.numerator > 0 ? positiveRemainder(beats, signature.numerator) : 0.0;
}

double wrapIntoLoop(double position, Loop loop)
{
    if (loop.isEmpty())
        return position;

    // Folds from either side and over several lengths: in a loop from 4 to 8, 9 becomes 5, 17
    // becomes 5 and 2 becomes 6.
    return loop.getStart() + positiveRemainder(position - loop.getStart(), loop.getLength());
}

bool reachesLoopEnd(double from, double to, Loop loop)
{
    // The end belongs to the wrap, so a block that stops exactly there already continues at the
    // loop's start. A block that begins at or after the end never wraps.
    return !loop.isEmpty() && from < loop.getEnd() && to >= loop.getEnd();
}

/** The whole samples that a distance takes, from 0 up to `limit`. */
int samplesFor(double quarterNotes, double quarterNotesPerSample, int limit)
{
    const auto samples = quarterNotesPerSample > 0.0 ? quarterNotes / quarterNotesPerSample : 0.0;
    // The limit is applied as a double, before the cast, so a huge distance cannot overflow the
    // int.
    return samples > 0.0 ? static_cast<int>(std::min<double>(samples, limit)) : 0;
}

/** What falls exactly on the end of the samples goes on the last of them, since the next block will not report it. */
int sampleAt(double quarterNotesFromStart, double quarterNotesPerSample, Samples samples)
{
    const auto lastOffset = std::max(samples.getLength() - 1, 0);
    return samples.getStart() + samplesFor(quarterNotesFromStart, quarterNotesPerSample, lastOffset);
}

/** Reports the first beat after `start`, if the record's samples reach it. Across a loop wrap that is the first beat
    that is really played, not the one beyond the loop's end. */
void findBeatCrossing(double start, Samples samples, TimeSignature signature, Transport::BlockRecord& record)
{
    const auto length = beatLength(signature);
    // A beat exactly at the start is skipped, because the block before it reported that beat at
    // its own end. With quarter beats, a block from 3.99 to 4.01 finds beat 4 at a distance of
    // 0.01, which is about sample 240 of 480 at 120 bpm and 48000 Hz.
    auto beat = std::floor(start / length) + 1.0;
    auto distance = beat * length - start;
    auto isReached = beat * length <= record.endPosition;

    if (const auto& jump = record.jump; jump && jump->isLoopWrap())
    {
        // The loop's end itself is not played, so a beat on it does not count.
        isReached = beat * length < jump->fromPosition;

        if (!isReached)
        {
            // Here a beat exactly at the loop's start does count. For a loop from 0 to 4 and a
            // block from 3.99, beat 4 gives way to beat 0, at the distance 0.01 + 0.
            beat = std::ceil(jump->toPosition / length);
            distance = (jump->fromPosition - start) + (beat * length - jump->toPosition);
            isReached = beat * length <= record.endPosition;
        }
    }

    if (isReached && record.quarterNotesPerSample > 0.0)
        record.beatTick = { sampleAt(distance, record.quarterNotesPerSample, samples), beatInBar(beat, signature) };
}

/** Sets where the samples end when they are played from `start`, and reports a wrap on the way. */
void playThrough(double start, Samples samples, Loop loop, Transport::JumpKind wrapKind, Transport::BlockRecord& record)
{
    record.endPosition = start + samples.getLength() * record.quarterNotesPerSample;

    if (!reachesLoopEnd(start, record.endPosition, loop))
        return;

    // The wrap replaces a jump that the record already holds. From 3.99, a block of 0.02 in a loop
    // from 0 to 4 ends at 0.01, with the jump about halfway through.
    record.endPosition = wrapIntoLoop(record.endPosition, loop);
    record.jump = { .fromPosition = loop.getEnd(),
                    .toPosition = loop.getStart(),
                    .sampleOffset = sampleAt(loop.getEnd() - start, record.quarterNotesPerSample, samples),
                    .kind = wrapKind };
}
} // namespace

Transport::BlockRecord Transport::processBlock(const juce::Optional<PositionInfo>& newHostPosition, int numSamples,
                                               juce::NotificationType notification)
{
    // The record returned here has no quarterNotesPerSample, so isValidFor() rejects it. Past this
    // point the rate can be divided by.
    if (approximatelyEqual(sampleRate, 0.0))
        return {};

    if (newHostPosition)
        updateBpmAndSignature(*newHostPosition, notification);

    // Must follow the update above, so that a new host tempo already counts for this block. 120
    // bpm at 48000 Hz makes 1/24000 quarter note per sample.
    BlockRecord record { .quarterNotesPerSample = bpm / secondsPerMinute / sampleRate, .sampleRate = sampleRate };

    if (hostPosition.getIsPlaying())
    {
        followHost(numSamples, record);
    }
    else
    {
        // Clears hostPlaying before the own clock runs, since isPlaying() would otherwise carry
        // the position on after the host has stopped.
        followStoppedHost();
        advanceOwnClock(numSamples, record);
    }

    lastBlockTime = std::chrono::steady_clock::now();
    // Stored only now, because findStartUnderHost() needs the length of the block before this one.
    lastBlockSamples = numSamples;

    const auto signature = getTimeSignature();
    record.beatInBar = beatInBar(ownPosition.getPpqPosition().orFallback(0.0) / beatLength(signature), signature);
    record.isPlaying = isPlaying();

    if (std::exchange(lastPlayingReported, record.isPlaying) != record.isPlaying)
        post(Change::playingState, notification);

    // Views that follow the position sleep while it stands; a locate wakes them.
    if (const auto shown = getPositionInQuarterNotes();
        !record.isPlaying && !approximatelyEqual(std::exchange(lastStoppedPositionReported, shown), shown))
        post(Change::stoppedPosition, notification);

    return record;
}

void Transport::updateBpmAndSignature(const PositionInfo& newHostPosition, juce::NotificationType notification)
{
    // Kept on the own clock too, which ignores the host's tempo and signature but still follows
    // its play state and position.
    hostPosition = newHostPosition;

    if (ownClock)
        return;

    // The exchange stores the new tempo and yields the old one for the comparison. A host that
    // gives no tempo leaves the last one in force.
    if (const auto hostBpm = hostPosition.getBpm(); hostBpm && !approximatelyEqual(bpm.exchange(*hostBpm), *hostBpm))
        post(Change::bpm, notification);

    if (const auto signature = hostPosition.getTimeSignature();
        signature && timeSignature.exchange(*signature) != *signature)
        post(Change::timeSignature, notification);
}

void Transport::followStoppedHost()
{
    const auto hostQuarterNotes = hostPosition.getPpqPosition();

    // Only a host that moves while nothing plays causes a locate. In the block where the host
    // stops, hostPlaying is still set here, so unless the user had stopped, a move is left for the
    // next block; lastHostPosition stays unchanged until then, so the difference is not lost.
    if (hostQuarterNotes && !approximatelyEqual(*hostQuarterNotes, lastHostPosition) && !isPlaying())
    {
        lastHostPosition = *hostQuarterNotes;
        pendingHostLocate = *hostQuarterNotes;
    }

    if (hostPlaying.exchange(false))
        stop(StopSource::host);
}

void Transport::beginCountIn()
{
    const auto bar = barLength(timeSignature);

    // The target has to be saved before moveTo() overwrites position. In 4/4, a count-in to 9
    // starts just before 4: floor(9 / 4) - 1 is bar 1. From 0 it starts just before -4.
    heldPosition = position.load();
    countInActive = true;
    moveTo((std::floor(position / bar) - 1.0) * bar + startOffset);
}

void Transport::advanceOwnClock(int numSamples, BlockRecord& record)
{
    // Noted first, because processCountIn() clears the flag when the target is reached within this
    // block.
    record.countInActive = countInActive;
    const auto firstSample = record.countInActive ? processCountIn(numSamples, record) : 0;

    if (firstSample < numSamples)
    {
        // When the count-in ends inside the block, advance() reports a jump at the sample where
        // the song takes over.
        positionJumpPending |= record.countInActive;
        advance({ firstSample, numSamples }, record);
    }

    rewriteOwnPosition(record.quarterNotesPerSample);
}

/** Returns how many of the samples belong to the count-in. */
int Transport::processCountIn(int numSamples, BlockRecord& record)
{
    record.startPosition = nextPosition;
    record.endPosition = nextPosition + numSamples * record.quarterNotesPerSample;
    // Searched up to the block's full end, so a beat right on the target is found here; the search
    // in advance() begins only after it.
    findBeatCrossing(record.startPosition, { 0, numSamples }, timeSignature, record);

    const auto target = heldPosition.load();

    if (record.endPosition < target)
    {
        position = record.startPosition;
        nextPosition = record.endPosition;
        return numSamples;
    }

    moveTo(target);
    // The jump that advance() then reports leads from the target to itself.
    lastBlockEnd = target;
    countInActive = false;
    // With a target of 4, a block of 480 samples from 3.99 to 4.01 gives about 240 to the count-in
    // and the rest to the song.
    record.countInEndSample = samplesFor(target - record.startPosition, record.quarterNotesPerSample, numSamples);
    return *record.countInEndSample;
}

void Transport::advance(Samples samples, BlockRecord& record)
{
    const auto playing = isPlaying();
    const auto loop = getOwnLoop();
    // While stopped, the block stays at position and gets no samples below, so its end equals its
    // start.
    auto blockStart = playing ? nextPosition : position.load();

    if (std::exchange(positionJumpPending, false))
        record.jump = { lastBlockEnd, blockStart, samples.getStart(), JumpKind::positionSet };

    // The loop was switched on, or its end moved, while the last block was passing that end.
    if (reachesLoopEnd(position, blockStart, loop))
        blockStart = wrapIntoLoop(blockStart, loop);

    // After a count-in the record keeps the start that processCountIn() gave it.
    if (samples.getStart() == 0)
        record.startPosition = blockStart;

    playThrough(blockStart, playing ? samples : samples.withLength(0), loop, JumpKind::loopWrap, record);

    if (playing)
        findBeatCrossing(blockStart, samples, timeSignature, record);

    position = blockStart;
    heldPosition = blockStart;
    nextPosition = lastBlockEnd = record.endPosition;
}

void Transport::rewriteOwnPosition(double quarterNotesPerSample)
{
    // Counts up to the target during a count-in: at 5 with the target 9 this is -4. The block that
    // reaches the target already shows the song position.
    const auto quarterNotes = position - (countInActive ? heldPosition.load() : 0.0);
    const auto signature = getTimeSignature();
    const auto bar = barLength(signature);
    const auto loop = getLoopPointsInQuarterNotes();
    const auto samples = quarterNotesPerSample > 0.0 ? quarterNotes / quarterNotesPerSample : 0.0;

    ownPosition.setBpm(getBpm());
    ownPosition.setTimeSignature(signature);
    ownPosition.setIsPlaying(running);
    ownPosition.setIsLooping(looping);
    ownPosition.setLoopPoints(juce::AudioPlayHead::LoopPoints { loop.start, loop.end });
    ownPosition.setPpqPosition(quarterNotes);
    ownPosition.setPpqPositionOfLastBarStart(std::floor(quarterNotes / bar) * bar);
    // Time is derived from the position as if the current tempo had held since 0: 4 quarter notes
    // at 120 bpm are 2 seconds.
    ownPosition.setTimeInSamples(static_cast<std::int64_t>(std::llround(samples)));
    ownPosition.setTimeInSeconds(samples / sampleRate);
}

void Transport::followHost(int numSamples, BlockRecord& record)
{
    // Has to come before isPlaying() is asked below, which reads hostPlaying.
    record.justStarted = !hostPlaying.exchange(true);
    countInActive = false;
    ownPosition = hostPosition;
    ownPosition.setIsPlaying(isPlaying());

    const auto hostQuarterNotes = hostPosition.getPpqPosition();

    if (!hostQuarterNotes)
        return;

    // The transport's own loop, when on, replaces the host's.
    const auto loop = looping ? getOwnLoop() : getHostLoop();
    record.startPosition = findStartUnderHost(*hostQuarterNotes, record);
    playThrough(record.startPosition, { 0, numSamples }, loop, JumpKind::loopWrapFollowingHost, record);
    findBeatCrossing(record.startPosition, { 0, numSamples }, timeSignature, record);

    if (record.jump && record.jump->isLoopWrap())
    {
        ownPosition.setIsLooping(true);
        ownPosition.setLoopPoints(juce::AudioPlayHead::LoopPoints { loop.getStart(), loop.getEnd() });
    }

    // Differs from the host's own figure when the position was folded into the loop or joined to
    // the last block.
    ownPosition.setPpqPosition(record.startPosition);
    position = record.startPosition;
    nextPosition = lastBlockEnd = record.endPosition;
}

/** Reports a jump when the host is not where its last block led. Otherwise the block joins the last one exactly, so
    that the host's rounding neither skips a note nor plays one twice. */
double Transport::findStartUnderHost(double hostQuarterNotes, BlockRecord& record)
{
    const auto tolerance = hostJitterInSamples * record.quarterNotesPerSample;
    const auto ownLoop = getOwnLoop();
    const auto hostLoop = looping ? Loop {} : getHostLoop();
    const auto previous = std::exchange(lastHostPosition, hostQuarterNotes);
    // Compared in the host's own positions, before any folding into the transport's loop. From
    // 3.99, 480 samples at 120 bpm and 48000 Hz predict 4.01, and a report within 2 samples of
    // that is taken as jitter.
    auto expected = previous + lastBlockSamples * record.quarterNotesPerSample;

    if (reachesLoopEnd(previous, expected, hostLoop))
        expected = wrapIntoLoop(expected, hostLoop);

    if (std::abs(hostQuarterNotes - expected) > tolerance)
    {
        record.jump = { lastBlockEnd, wrapIntoLoop(hostQuarterNotes, ownLoop), 0, JumpKind::hostRelocated };
        return record.jump->toPosition;
    }

    const auto blockStart = wrapIntoLoop(expected, ownLoop);
    auto gap = blockStart - lastBlockEnd;

    // Inside a loop, just before its end and just after its start are next to each other.
    if (const auto loop = looping ? ownLoop : hostLoop; loop.contains(lastBlockEnd))
        gap = std::remainder(gap, loop.getLength());

    // In the host's first block, lastBlockEnd stems from before it played and is not joined.
    return !record.justStarted && std::abs(gap) <= tolerance ? lastBlockEnd : blockStart;
}

juce::Range<double> Transport::getHostLoop() const
{
    const auto points = hostPosition.getLoopPoints();

    if (!hostPosition.getIsLooping() || !points)
        return {};

    // juce::Range does not end before it starts, so reversed points give an empty loop, which
    // never wraps.
    return { std::max(0.0, points->ppqStart), points->ppqEnd };
}
} // namespace Orvanta::Playback
