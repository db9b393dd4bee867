#pragma once

#include <juce_core/juce_core.h>

#include <span>

namespace Orvanta::Core::AudioAnalysis
{
/** A queue of samples. One thread may add while another takes; neither waits, and only a first add may allocate. */
class RingBufferInput final
{
public:
    enum class Memory
    {
        /** For a queue that the audio thread adds to. */
        atOnce,

        /** So that an engine that never hears anything costs nothing. */
        atFirstAdd
    };

    RingBufferInput(int capacity, Memory memory);

    /** Drops the samples that do not fit. */
    void add(std::span<const float> newSamples);

    /** Moves the oldest samples to the destination, and returns the part of it that they fill. */
    std::span<float> take(std::span<float> destination);

    bool isEmpty() const { return fifo.getNumReady() == 0; }
    int getNumReady() const { return fifo.getNumReady(); }

    /** Not while another thread uses the queue. */
    void reset() { fifo.reset(); }

private:
    juce::AbstractFifo fifo;
    juce::HeapBlock<float> samples;
};
} // namespace Orvanta::Core::AudioAnalysis
