/*
 * Turns requests from the program's threads into play state, position, tempo, signature and loop.
 * Starts, locates, rewinds and tempo changes are queued as closures that run in
 * processPendingCommands(), while the loop and signature setters write their atomics directly. The
 * closures use moveTo() to set where processBlock() goes on. Changes travel back to observers as
 * bits in pendingChanges, which handleAsyncUpdate() collects and turns into calls.
 */
#include "playback/transport/Transport.h"

#include "core/sequencer/base/Ticks.h"

namespace Orvanta::Playback
{
using namespace Core::Sequencer;

namespace
{
namespace Keys
{
constexpr auto loopStart = "loop_start";
constexpr auto loopEnd = "loop_end";
constexpr auto isLooping = "is_looping";
} // namespace Keys

// Both are loaded during block processing, where an atomic that falls back on a lock could make
// the audio thread wait for another one.
static_assert(std::atomic<Transport::LoopRange>::is_always_lock_free);
static_assert(std::atomic<Transport::TimeSignature>::is_always_lock_free);

/** Also of a value from a damaged state, which may be huge or no number. */
int nearestTick(float quarterNotes)
{
    const auto tick = std::round(quarterNotes * ticksPerQuarterNote);
    // The comparison is false for NaN, which thus becomes 0 like a negative value. The limit
    // applies before the cast, since converting a double beyond the range of int is undefined.
    return tick > 0.0 ? static_cast<int>(std::min<double>(tick, std::numeric_limits<int>::max())) : 0;
}

float toQuarterNotes(int tick)
{
    return static_cast<float>(tick / ticksPerQuarterNote);
}
} // namespace

bool Transport::BlockRecord::isValidFor(int numSamples) const
{
    // A block that jumps may end before it starts, as when a loop from 0 to 4 takes it from 3.99
    // to 0.01, so there the jump's offset is checked instead of the order.
    const auto isInOrder =
        jump ? juce::isPositiveAndBelow(jump->sampleOffset, numSamples) : startPosition <= endPosition;
    return isInOrder && quarterNotesPerSample > 0.0;
}

Transport::Transport(Clock clock) : ownClock(clock == Clock::own)
{
    constexpr auto initialBpm = 120.0;

    ownPosition.setTimeSignature(TimeSignature {});
    ownPosition.setBpm(initialBpm);
    ownPosition.setPpqPosition(0.0);
    ownPosition.setPpqPositionOfLastBarStart(0.0);
    ownPosition.setTimeInSeconds(0.0);
    ownPosition.setTimeInSamples(0);
    ownPosition.setBarCount(1);
    // Until a host position arrives, processBlock() thus sees a host that is stopped at 0. The
    // initial tempo goes into these two positions only; bpm itself stays at 0.
    hostPosition = ownPosition;
}

Transport::~Transport()
{
    cancelPendingUpdate();
}

void Transport::start(double offset)
{
    commands.push(
        [this, offset]
        {
            // A transport that already plays is not moved. From 4.0 the default offset leads to
            // 3.9999, so findBeatCrossing(), which looks for beats after the block's start, still
            // finds the one at 4.
            if (beginRunning())
                moveTo(position + offset);
        });
}

void Transport::startWithCountIn()
{
    commands.push(
        [this]
        {
            if (beginRunning())
                beginCountIn();
        });
}

void Transport::stop(StopSource source)
{
    // followStoppedHost() calls this from within a block. On the audio thread the stop then acts
    // before advanceOwnClock() asks whether the transport plays.
    if (juce::MessageManager::existsAndIsCurrentThread())
        commands.push([this, source] { applyStop(source); });
    else
        applyStop(source);
}

void Transport::setTransportPosition(double quarterNotes)
{
    commands.push([this, quarterNotes] { applyLocate(quarterNotes); });
}

void Transport::rewindToStart()
{
    commands.push(
        [this]
        {
            lastBlockSamples = 0;
            moveTo(startOffset);
            heldPosition = 0.0;
        });
}

void Transport::setBpm(float newBpm)
{
    if (ownClock)
        commands.push([this, newBpm] { bpm = newBpm; });
}

void Transport::processPendingCommands()
{
    // The host's locate goes first, so a queued start begins from the host's position and a queued
    // locate by the user overrides it.
    if (const auto target = std::exchange(pendingHostLocate, std::nullopt))
        applyLocate(*target);

    commands.processPendingCommands();
}

/** False when there is no clock to start: the transport plays already, or has only to follow the host again. */
bool Transport::beginRunning()
{
    // Cleared before the test: under a playing host isPlaying() becomes true again, and the caller
    // leaves the position to the host.
    userStopped = false;

    if (isPlaying())
        return false;

    lastBlockSamples = 0;
    positionJumpPending = false;
    // Set before running, because getPositionInQuarterNotes() adds the time since the last block
    // as soon as isPlaying() is true.
    lastBlockTime = std::chrono::steady_clock::now();
    running = true;
    return true;
}

void Transport::applyStop(StopSource source)
{
    running = false;
    countInActive = false;
    // A stop by the host clears the flag, so the host's next start is followed again.
    userStopped = source == StopSource::user;

    if (source == StopSource::user)
        heldPosition = position.load();
}

void Transport::applyLocate(double quarterNotes)
{
    if (hostPlaying)
        return;

    moveTo(std::max(0.0, quarterNotes));
    // During a count-in this moves the target along with the position, so processCountIn() ends it
    // at sample 0 of the next block.
    heldPosition = position.load();
    positionJumpPending = true;
}

void Transport::moveTo(double quarterNotes)
{
    position = quarterNotes;
    nextPosition = quarterNotes;
}

void Transport::setTimeSignature(int numerator, int denominator, juce::NotificationType notification)
{
    if (!ownClock)
        return;

    timeSignature = TimeSignature { std::max(numerator, 1), std::max(denominator, 1) };
    post(Change::timeSignature, notification);
}

void Transport::setIsLooping(bool shouldLoop)
{
    looping = shouldLoop;
    post(Change::looping);
}

void Transport::setLoopPointsInTicks(int startTick, int endTick)
{
    loopRange = makeLoopRange(toQuarterNotes(startTick), toQuarterNotes(endTick));
    post(Change::loopPoints);
}

void Transport::setLoopPointInQuarterNotes(float loopStart, float loopEnd)
{
    setLoopPointsInTicks(nearestTick(loopStart), nearestTick(loopEnd));
}

Transport::LoopRange Transport::makeLoopRange(float loopStart, float loopEnd)
{
    // The end is never before the start: 4 and 2 give an empty range at 4, and -1 and 2 give 0 to
    // 2.
    return { std::max(0.0f, loopStart), std::max({ 0.0f, loopStart, loopEnd }) };
}

juce::Range<double> Transport::getOwnLoop() const
{
    if (!looping)
        return {};

    // Back onto the ticks: as a float, a start on a triplet may lie just after the note that begins there.
    const auto [loopStart, loopEnd] = loopRange.load();
    return { nearestTick(loopStart) / ticksPerQuarterNote, nearestTick(loopEnd) / ticksPerQuarterNote };
}

double Transport::getPositionInQuarterNotes() const
{
    if (countInActive || (hostPlaying && userStopped))
        return heldPosition;

    if (!isPlaying())
        return position;

    using Minutes = std::chrono::duration<double, std::chrono::minutes::period>;
    const Minutes sinceLastBlock = std::chrono::steady_clock::now() - lastBlockTime.load();
    // At 120 bpm, 10 ms after the last block this adds 0.02 quarter notes.
    return position + sinceLastBlock.count() * bpm;
}

SerializedData Transport::serialize() const
{
    const auto [loopStart, loopEnd] = loopRange.load();
    return { { Keys::loopStart, loopStart }, { Keys::loopEnd, loopEnd }, { Keys::isLooping, isLooping() } };
}

DeferredStep Transport::deserialize(const SerializedData& data)
{
    const LoopRange loop { data.get(Keys::loopStart, defaultLoop.start), data.get(Keys::loopEnd, defaultLoop.end) };

    // The values are read now and applied when the step runs, through the setters, so stored
    // points are clamped and snapped too. The step holds a plain pointer to this transport.
    return [this, loop, shouldLoop = data.get(Keys::isLooping, false)]
    {
        setLoopPointInQuarterNotes(loop.start, loop.end);
        setIsLooping(shouldLoop);
    };
}

void Transport::post(Change change, juce::NotificationType notification)
{
    if (notification == juce::dontSendNotification)
        return;

    // The bit is set before the update is triggered, so the handler finds it. Repeated changes of
    // one kind merge into one bit.
    pendingChanges |= static_cast<unsigned>(change);
    triggerAsyncUpdate();
}

void Transport::handleAsyncUpdate()
{
    // Taken in one exchange before any value is read: a change that arrives during the calls sets
    // its bit anew and triggers another update.
    const auto changes = pendingChanges.exchange(0);
    const auto hasChanged = [changes](Change change) { return (changes & static_cast<unsigned>(change)) != 0; };

    if (hasChanged(Change::bpm))
        notifyObservers(&Observer::bpmChanged, getBpm());

    if (hasChanged(Change::timeSignature))
        notifyObservers(&Observer::timeSignatureChanged, getTimeSignature());

    if (hasChanged(Change::loopPoints))
        notifyObservers(&Observer::loopPointsChanged, getLoopPointsInQuarterNotes());

    if (hasChanged(Change::looping))
        notifyObservers(&Observer::loopingChanged, isLooping());

    if (hasChanged(Change::playingState))
        notifyObservers(&Observer::playingStateChanged, isPlaying());

    if (hasChanged(Change::stoppedPosition))
        notifyObservers(&Observer::stoppedPositionChanged, getPositionInQuarterNotes());
}
} // namespace Orvanta::Playback
