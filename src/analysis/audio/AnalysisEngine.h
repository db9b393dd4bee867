#pragma once

#include "analysis/audio/CaptureNetwork.h"
#include "analysis/audio/ChordDecision.h"
#include "analysis/audio/ChromaNetwork.h"
#include "analysis/audio/SilenceGate.h"

#include <atomic>
#include <mutex>

namespace Orvanta::Core::AudioAnalysis
{
/** Turns one stream of mono samples into chords. One thread pushes the samples, one steps and one drains the chords;
    only the stepping one ever waits for more than a copy. The chords wait for the drain in a queue that grows as
    long as nobody drains it, so that none is lost while the one who drains is busy. */
class AnalysisEngine final
{
public:
    explicit AnalysisEngine(SilenceGate::Threshold silenceThreshold);

    /** Also forgets the open chord. False for a rate that cannot be analysed; the input is then ignored until a usable
        one is set. Any thread; waits for a running step. */
    bool setSampleRate(double sampleRate);

    /** Neither waits nor allocates. Samples that do not fit are dropped. */
    void push(std::span<const float> samples) { inputFifo.add(samples); }

    /** Whether pushed samples wait to be taken in. Any thread. */
    bool hasWaitingInput() const { return !inputFifo.isEmpty(); }
    int getNumWaitingSamples() const { return inputFifo.getNumReady(); }

    /** Has the next step forget the open chord. Any thread. */
    void requestReset() { needsReset = true; }

    /** Does a little of the work. True while there is more to do without new samples. */
    bool step();

    /** Reports the open chord, at the end of a stream. */
    void emitCurrentChord();

    /** Forgets all that was heard, but not the chords waiting to be drained. On the thread that steps. */
    void reset();

    /** The chords found since the last call, oldest first. Waits for no more than a swap. */
    MusicTheory::ChordList drainChords();

    /** Whether drainChords() would find any. Any thread. */
    bool hasWaitingChords() const;

private:
    void feed();
    bool checkSilence();
    void runChromaStep();
    void resetDecision();
    void deliver(MusicTheory::ChordPtr chord);

    RingBufferInput inputFifo;
    std::atomic<bool> needsReset { false };

    /** Held for a push or a swap only. */
    mutable std::mutex chordsLock;
    MusicTheory::ChordList waitingChords;

    /** Guards all that follows. */
    std::mutex lock;
    bool ready = true;
    CaptureNetwork captureNetwork;
    std::deque<AudioFrame> capturedFrames;
    std::size_t samplesSinceCheck = 0;
    SilenceGate silenceGate;
    ChromaNetwork chromaNetwork;
    ChordDecision decision;
};
} // namespace Orvanta::Core::AudioAnalysis
