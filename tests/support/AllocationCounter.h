#pragma once

#include <cstddef>
#include <cstdint>

namespace Orvanta::Testing
{
/** How often the calling thread has asked for heap memory, by `new` or by the `malloc` family, which JUCE's own
    containers use. Link `allocation_counter`. */
std::size_t allocationsOfThisThread();

/** `EXPECT_EQ(countAllocations([&] { engine.processBlock(buffer, midi); }), 0u);` Other threads do not count. */
template <typename Work>
std::size_t countAllocations(Work&& work)
{
    const auto before = allocationsOfThisThread();
    work();
    return allocationsOfThisThread() - before;
}

/** How many bytes the calling thread has asked the heap for, by `new` or by the `malloc` family. A block that grows
    where it lies counts what it grew by; one that moves as it grows counts its new size. */
std::size_t bytesAskedForByThisThread();

/** How often the calling thread has given heap memory back, by `delete` or `free`. */
std::size_t freesOfThisThread();

/** As countAllocations, for the memory given back. */
template <typename Work>
std::size_t countFrees(Work&& work)
{
    const auto before = freesOfThisThread();
    work();
    return freesOfThisThread() - before;
}

/** How many bytes the program holds on the heap now, on every thread, as it asked for them. Unlike the memory that
    the kernel counts, this is the same with a sanitizer's heap as with the system's. */
std::int64_t heapBytesInUse();

/** The most that `heapBytesInUse()` has been since the last call of `resetHeapPeak()`. */
std::int64_t heapPeakBytes();

/** From now on `heapPeakBytes()` counts from what the heap holds now. */
void resetHeapPeak();
} // namespace Orvanta::Testing
