/*
 * Copies samples into and out of a circular buffer whose positions an AbstractFifo keeps; a
 * transfer comes as up to two runs, the second starting where the buffer wraps.
 */
#include "analysis/audio/RingBufferInput.h"

namespace Orvanta::Core::AudioAnalysis
{
// An AbstractFifo always keeps one slot free.
RingBufferInput::RingBufferInput(int capacity, Memory memory) : fifo(capacity + 1)
{
    if (memory == Memory::atOnce)
        samples.malloc(static_cast<std::size_t>(fifo.getTotalSize()));
}

void RingBufferInput::add(std::span<const float> newSamples)
{
    if (samples == nullptr)
        samples.malloc(static_cast<std::size_t>(fifo.getTotalSize()));

    // The block sizes may add up to less than was asked for, when the queue is nearly full. The
    // samples count as ready once slots is destroyed, after both copies.
    const auto slots = fifo.write(static_cast<int>(newSamples.size()));
    std::copy_n(newSamples.data(), slots.blockSize1, samples + slots.startIndex1);
    std::copy_n(newSamples.data() + slots.blockSize1, slots.blockSize2, samples + slots.startIndex2);
}

std::span<float> RingBufferInput::take(std::span<float> destination)
{
    const auto slots = fifo.read(static_cast<int>(destination.size()));
    auto end = std::copy_n(samples + slots.startIndex1, slots.blockSize1, destination.begin());
    end = std::copy_n(samples + slots.startIndex2, slots.blockSize2, end);
    return { destination.begin(), end };
}
} // namespace Orvanta::Core::AudioAnalysis
