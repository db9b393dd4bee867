#include "core/sequencer/base/PolledAsyncUpdater.h"

#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Orvanta::Core
{
namespace
{
struct Counter final : PolledAsyncUpdater
{
    void handleAsyncUpdate() override
    {
        EXPECT_TRUE(juce::MessageManager::existsAndIsCurrentThread());
        ++calls;
    }

    int calls = 0;
};

// Each round triggers it a few times once the last round's update has been handled, as the audio thread does block
// after block: the first trigger of a round is the one that a posted message would allocate for. The message thread
// handles nothing until the round is over, so that every trigger of the round comes before the update: one that came
// while it was handled would rightly be handled again.
TEST(PolledAsyncUpdater, ATriggerOffTheMessageThreadAllocatesNothingAndIsHandledThereOnce)
{
    constexpr int rounds = 20;
    Counter counter;
    std::atomic<int> round = 0, triggered = -1;
    int allocatingRounds = 0;

    std::thread audio(
        [&]
        {
            for (auto turn = 0; turn < rounds; ++turn)
            {
                while (round < turn)
                    std::this_thread::yield();

                if (round == rounds)
                    return;

                const auto allocations = Testing::countAllocations(
                    [&]
                    {
                        for (int trigger = 0; trigger < 10; ++trigger)
                            counter.triggerAsyncUpdate();
                    });

                allocatingRounds += allocations > 0 ? 1 : 0;
                triggered = turn;
            }
        });

    for (auto turn = 0; turn < rounds; ++turn)
    {
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(30);

        while (triggered < turn && std::chrono::steady_clock::now() < patience)
            std::this_thread::yield();

        const auto isHandled = triggered == turn && Testing::pumpUntil([&] { return counter.calls > turn; });
        Testing::pumpPendingMessages();
        EXPECT_TRUE(isHandled);
        EXPECT_EQ(counter.calls, turn + 1) << "once for the round's triggers";
        EXPECT_FALSE(counter.isUpdatePending());
        round = isHandled ? turn + 1 : rounds;

        if (!isHandled)
            break;
    }

    audio.join();
    EXPECT_EQ(allocatingRounds, 0);
}

TEST(PolledAsyncUpdater, OnTheMessageThreadATriggerIsAMessageAndACancelledOneIsNotHandled)
{
    Counter counter;
    counter.triggerAsyncUpdate();
    Testing::pumpPendingMessages();
    EXPECT_EQ(counter.calls, 1);

    std::thread([&] { counter.triggerAsyncUpdate(); }).join();
    counter.cancelPendingUpdate();
    counter.triggerAsyncUpdate();
    counter.handleUpdateNowIfNeeded();
    EXPECT_EQ(counter.calls, 2);

    // Raised after the cancel, and so carried over by the courier however soon it woke.
    Counter later;
    std::thread([&] { later.triggerAsyncUpdate(); }).join();
    ASSERT_TRUE(Testing::pumpUntil([&] { return later.calls > 0; }));
    Testing::pumpPendingMessages();
    EXPECT_EQ(counter.calls, 2);
}
} // namespace
} // namespace Orvanta::Core
