/*
 * Tries the counters on JUCE's strings, MIDI buffers and memory blocks, whose storage comes and
 * goes at known steps, and on second threads, which the totals of the heap include and the
 * counters of a thread leave out.
 */
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <thread>

namespace Orvanta::Testing
{
TEST(AllocationCounter, SeesBothNewAndMalloc)
{
    juce::String text;
    juce::MidiBuffer midi;
    const auto addNote = [&] { midi.addEvent(juce::MidiMessage::noteOn(1, 60, 1.0f), 0); };

    EXPECT_GT(countAllocations([&] { text = juce::String::repeatedString("x", 100); }), 0u);
    EXPECT_GT(countAllocations(addNote), 0u);

    // Clearing keeps the buffer's storage, so the same event fits again without an allocation.
    midi.clear();
    EXPECT_EQ(countAllocations(addNote), 0u);

    EXPECT_GT(countFrees([&] { text = {}; }), 0u);
    EXPECT_EQ(countFrees([&] { midi.clear(); }), 0u);
}

TEST(AllocationCounter, KeepsTheHeapsPeakOfEveryThreadAndWhatIsFreedAgain)
{
    constexpr std::int64_t megabyte = 1 << 20;
    std::optional<juce::MemoryBlock> block;
    resetHeapPeak();
    const auto before = heapBytesInUse();

    // Grown in place or moved, by realloc.
    std::thread(
        [&]
        {
            block.emplace(megabyte);
            block->setSize(4 * megabyte);
        })
        .join();

    EXPECT_GE(heapBytesInUse() - before, 4 * megabyte);
    // Freed here though the other thread allocated it; the total must fall all the same.
    block.reset();
    EXPECT_LT(heapBytesInUse() - before, megabyte);
    EXPECT_GE(heapPeakBytes() - before, 4 * megabyte);
    // Leaves room for the old and the new block held at once, 1 + 4 = 5 megabytes.
    EXPECT_LT(heapPeakBytes() - before, 6 * megabyte);

    resetHeapPeak();
    EXPECT_LT(heapPeakBytes() - before, megabyte);
}

TEST(AllocationCounter, CountsTheBytesThatThisThreadAsksFor)
{
    constexpr std::size_t megabyte = 1 << 20;
    std::optional<juce::MemoryBlock> block;
    const auto before = bytesAskedForByThisThread();

    // Whether realloc grows it in place or moves it, the four megabytes were asked for.
    block.emplace(megabyte);
    block->setSize(4 * megabyte);
    const auto asked = bytesAskedForByThisThread() - before;
    // Grown in place it is 1 + 3 = 4 megabytes, moved it is 1 + 4 = 5; both lie between the
    // limits.
    EXPECT_GT(asked, 3 * megabyte);
    EXPECT_LT(asked, 6 * megabyte);

    // Starting a thread asks for a little here, its block is the other thread's.
    std::thread([] { juce::MemoryBlock elsewhere(megabyte); }).join();
    EXPECT_LT(bytesAskedForByThisThread() - before - asked, megabyte / 4);
}
} // namespace Orvanta::Testing
