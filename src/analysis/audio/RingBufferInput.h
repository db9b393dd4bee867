#pragma once

#include <juce_core/juce_core.h>

#include <span>

namespace Orvanta::Core::AudioAnalysis
{
/** A queue of samples. One thread may add while another takes; neither waits or allocates. */
class RingBufferInput final
{
public:
    /** The memory stays untouched until samples reach it. */
    explicit RingBufferInput(int capacity);

    /** Drops the samples that do not fit. */
    void add(std::span<const float> newSamples);

    /** Moves the oldest samples to the destination, and returns the part of it that they fill. */
    std::span<float> take(std::span<float> destination);

    bool isEmpty() const { return fifo.getNumReady() == 0; }

    /** Not while another thread uses the queue. */
    void reset() { fifo.reset(); }

private:
    juce::AbstractFifo fifo;
    juce::HeapBlock<float> samples;
};
} // namespace Orvanta::Core::AudioAnalysis
