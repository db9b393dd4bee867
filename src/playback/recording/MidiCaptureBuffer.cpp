/*
 * Turns audio blocks into log entries on one thread and log entries into sequences on another.
 * Requests from outside are atomic flags that the next block carries out, so `active` and
 * `tickPosition` are touched by the audio thread alone. A start or finish triggers an async
 * update; while a capture runs, a timer keeps reading the log, and the update after the finish
 * delivers the segments.
 */
#include "playback/recording/MidiCaptureBuffer.h"

#include "core/sequencer/base/Ticks.h"

namespace Orvanta
{
using Core::Sequencer::ticksPerQuarterNote;
using Kind = CaptureLog::Kind;

MidiCaptureBuffer::MidiCaptureBuffer(CaptureTimes times) : take(times) {}

MidiCaptureBuffer::~MidiCaptureBuffer()
{
    cancelPendingUpdate();
    stopTimer();
}

void MidiCaptureBuffer::setActive(bool shouldCapture)
{
    // Written before the start request. The other way round, a block in between could start the
    // new capture and end it at once with a finish left over from before.
    finishRequested = !shouldCapture;

    if (shouldCapture)
        startRequested = true;
}

bool MidiCaptureBuffer::addBlock(const juce::MidiBuffer& midi, int numSamples)
{
    return addPartOfBlock(midi.begin(), midi.end(), { 0, numSamples });
}

bool MidiCaptureBuffer::addPartOfBlock(juce::MidiBufferIterator first, juce::MidiBufferIterator last,
                                       juce::Range<int> samples)
{
    // Requests stay pending through an empty range, until a call that has samples.
    if (samples.isEmpty())
        return false;

    applyRequests();
    const auto isCaptured = active && logEvents(first, last, samples);

    if (log.publish())
        triggerAsyncUpdate();

    return isCaptured;
}

void MidiCaptureBuffer::setTimeOffset(double quarterNotes)
{
    // A pending start sets the position to 0, so it has to be carried out before the new position
    // is set.
    applyRequests();
    mark(Kind::timeBroken);
    tickPosition = quarterNotes * ticksPerQuarterNote;
    mark(Kind::segmentStarted);
}

void MidiCaptureBuffer::finishSegment()
{
    mark(Kind::segmentFinished);
}

// The start comes before the finish, so switching on and off between two blocks logs an empty
// capture. A finish without a running capture logs nothing.
void MidiCaptureBuffer::applyRequests()
{
    if (startRequested.exchange(false))
    {
        active = true;
        tickPosition = 0.0;
        mark(Kind::captureStarted);
    }

    if (clearRequested.exchange(false))
        mark(Kind::captureCleared);

    if (finishRequested.exchange(false) && std::exchange(active, false))
        mark(Kind::captureFinished);
}

bool MidiCaptureBuffer::logEvents(juce::MidiBufferIterator first, juce::MidiBufferIterator last,
                                  juce::Range<int> samples)
{
    constexpr auto secondsPerMinute = 60.0;
    const auto rate = sampleRate.load();
    // At 120 bpm and 48000 Hz a quarter note lasts 24000 samples, so each sample adds a 24000th of
    // ticksPerQuarterNote.
    const auto ticksPerSample = rate > 0.0 ? bpm / secondsPerMinute * ticksPerQuarterNote / rate : 0.0;

    if (!(ticksPerSample > 0.0))
        return false;

    for (auto event = first; event != last; ++event)
    {
        // Sample positions count from the start of the whole block: in a part that begins at
        // sample 100, an event at 164 lies 64 samples after tickPosition.
        const auto tick = tickPosition + ((*event).samplePosition - samples.getStart()) * ticksPerSample;
        log.write({ Kind::midiEvent, tick, (*event).getMessage() });
    }

    tickPosition += samples.getLength() * ticksPerSample;
    return true;
}

void MidiCaptureBuffer::mark(Kind kind)
{
    log.write({ kind, tickPosition });
}

void MidiCaptureBuffer::setCallback(Callback newCallback)
{
    // A capture that finished earlier is not the new callback's.
    readLog();
    undelivered.reset();
    callback = std::move(newCallback);
}

std::shared_ptr<juce::MidiMessageSequence> MidiCaptureBuffer::getCapturedSequence()
{
    readLog();
    // Once a new start has been requested, the old capture counts as dropped, even before a block
    // has said so.
    return startRequested ? nullptr : take.getLastCaptured();
}

std::unique_ptr<juce::MidiMessageSequence> MidiCaptureBuffer::takeSegments()
{
    if (startRequested)
        return std::make_unique<juce::MidiMessageSequence>();

    readLog();
    return take.isInProgress() ? take.merge() : nullptr;
}

/** Leaves the callback to handleAsyncUpdate(), because views get here while they paint. */
void MidiCaptureBuffer::readLog()
{
    for (const auto& entry : log.read())
    {
        take.apply(entry);

        // Copied at once, since a captureStarted later in the same batch would empty the take.
        if (entry.kind == Kind::captureFinished)
            undelivered = take.getSegments();
    }
}

void MidiCaptureBuffer::handleAsyncUpdate()
{
    constexpr int readsPerSecond = 10;

    readLog();

    // Polling spares the audio thread the posting of a message, which takes a lock and may allocate.
    if (take.isInProgress())
        startTimerHz(readsPerSecond);
    else
        stopTimer();

    // A copy, since the callback may set another.
    const auto receiver = callback;

    // Emptied before the call, so a capture is delivered once; without a receiver its segments are
    // dropped.
    if (auto segments = std::exchange(undelivered, std::nullopt); segments && receiver)
        receiver(std::move(*segments));
}
} // namespace Orvanta
