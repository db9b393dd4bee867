#pragma once

#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "playback/recording/CapturedTake.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <optional>

namespace Orvanta
{
/** Captures the MIDI of successive audio blocks into sequences timed in ticks.

    The audio thread only stamps the events and logs them. The message thread builds the sequences, so a block costs
    the same however long the capture has run.
*/
class MidiCaptureBuffer final : private Orvanta::Core::PolledAsyncUpdater, private juce::Timer
{
public:
    using Callback = std::function<void(std::vector<RecordingSegment>)>;

    explicit MidiCaptureBuffer(CaptureTimes times = CaptureTimes::fromFirstEvent);
    ~MidiCaptureBuffer() override;

    // Any thread.

    void setSampleRate(double newSampleRate) { sampleRate = newSampleRate; }
    void setBpm(double newBpm) { bpm = newBpm; }

    /** On drops the last capture and starts a new one. Off has the next block finish it. */
    void setActive(bool shouldCapture);

    /** Has the next block drop the last capture. */
    void requestClear() { clearRequested = true; }

    // The audio thread.

    /** To be called for every block, since it also carries out the requests. True when the block was captured. */
    bool addBlock(const juce::MidiBuffer& midi, int numSamples);

    /** The same for those samples of a block, and the events from `first` up to `last`. */
    bool addPartOfBlock(juce::MidiBufferIterator first, juce::MidiBufferIterator last, juce::Range<int> samples);

    /** Ends the held notes and goes on at that position. */
    void setTimeOffset(double quarterNotes);

    /** Ends the held notes and makes a segment of the events so far, if there are any. */
    void finishSegment();

    // The message thread.

    /** The callback gets the segments, on the message thread, when a capture has finished. */
    void setCallback(Callback newCallback);

    /** The last finished capture; null when there is none or it has no events. */
    std::shared_ptr<juce::MidiMessageSequence> getCapturedSequence();

    /** A copy of all that the running capture holds, for drawing; null when none runs. Nothing is removed. */
    std::unique_ptr<juce::MidiMessageSequence> takeSegments();

private:
    void applyRequests();
    bool logEvents(juce::MidiBufferIterator first, juce::MidiBufferIterator last, juce::Range<int> samples);
    void mark(CaptureLog::Kind kind);

    void readLog();
    void handleAsyncUpdate() override;
    void timerCallback() override { readLog(); }

    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<double> bpm { 120.0 };
    std::atomic<bool> startRequested { false };
    std::atomic<bool> finishRequested { false };
    std::atomic<bool> clearRequested { false };
    CaptureLog log;

    // These belong to the audio thread.
    bool active = false;
    double tickPosition = 0.0;

    // These belong to the message thread.
    CapturedTake take;
    Callback callback;
    std::optional<std::vector<RecordingSegment>> undelivered;
};
} // namespace Orvanta
