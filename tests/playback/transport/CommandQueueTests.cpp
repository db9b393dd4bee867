/*
 * Checks that queued commands run in push order, that a full queue refuses more, and that several
 * writing threads lose nothing. Each test pushes lambdas that alter its local variables and then
 * drains the queue on its own thread.
 */
#include "playback/transport/CommandQueue.h"

#include "support/AllocationCounter.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvanta::Playback
{
TEST(CommandQueue, RunsInOrderWithoutAllocatingAlsoWhatIsPushedMeanwhile)
{
    CommandQueue queue;
    std::vector<int> order;
    order.reserve(3);

    queue.push([&order, large = std::vector(100, 1)] { order.push_back(large.front()); });
    // The command pushed from inside this one joins the same drain, behind the one already
    // waiting, so 3 comes after 2.
    queue.push([&] { queue.push([&order] { order.push_back(3); }); });
    queue.push([&order] { order.push_back(2); });

    EXPECT_EQ(Testing::countAllocations([&] { queue.processPendingCommands(); }), 0u);
    EXPECT_THAT(order, testing::ElementsAre(1, 2, 3));
}

TEST(CommandQueue, DiscardsWhatDoesNotFit)
{
    CommandQueue queue;
    int runs = 0;

    // Pushes 0 to 1022 are accepted, the other 77 return false.
    for (int i = 0; i < 1100; ++i)
        EXPECT_EQ(queue.push([&] { ++runs; }), i < 1023);

    queue.processPendingCommands();
    EXPECT_EQ(runs, 1023);
}

TEST(CommandQueue, LosesNothingOfSeveralWriters)
{
    constexpr int commandsEach = 20'000;
    CommandQueue queue;
    std::atomic<int> writersLeft { 3 };
    int runs = 0;

    const auto write = [&]
    {
        for (int i = 0; i < commandsEach; ++i)
            while (!queue.push([&] { ++runs; }))
                std::this_thread::yield();

        --writersLeft;
    };

    const std::array writers { std::jthread(write), std::jthread(write), std::jthread(write) };

    while (writersLeft > 0)
        queue.processPendingCommands();

    // A writer may push its last commands after the loop's final drain and only then count itself
    // out.
    queue.processPendingCommands();
    EXPECT_EQ(runs, 3 * commandsEach);
}
} // namespace Orvanta::Playback
