#pragma once

#include <cstddef>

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
} // namespace Orvanta::Testing
