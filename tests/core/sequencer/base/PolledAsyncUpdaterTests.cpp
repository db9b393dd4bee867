/*
 * Checks the two ways in which an update reaches its handler: triggered on another thread, or on
 * the message thread itself. The tests run on the message thread and pump its loop by hand, so
 * handling happens at known points and the call counter shows lost or repeated updates.
 */
#include "core/sequencer/base/PolledAsyncUpdater.h"

#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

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

TEST(PolledAsyncUpdater, ATriggerOffTheMessageThreadAllocatesNothingAndIsHandledThereOnce)
{
    Counter counter;

    std::thread(
        [&]
        {
            // Once to reach the thread's first allocation of its own, if any, outside the count.
            counter.triggerAsyncUpdate();
            EXPECT_EQ(Testing::countAllocations(
                          [&]
                          {
                              for (int trigger = 0; trigger < 100; ++trigger)
                                  counter.triggerAsyncUpdate();
                          }),
                      0u);
        })
        .join();

    // The thread has been joined, so its 101 triggers are all in before the pending state is read.
    EXPECT_TRUE(counter.isUpdatePending());
    ASSERT_TRUE(Testing::pumpUntil([&] { return counter.calls > 0; }));
    // Pumping on after the first call gives a surplus second one the chance to show up in the
    // count.
    Testing::pumpPendingMessages();
    EXPECT_EQ(counter.calls, 1);
    EXPECT_FALSE(counter.isUpdatePending());
}

TEST(PolledAsyncUpdater, OnTheMessageThreadATriggerIsAMessageAndACancelledOneIsNotHandled)
{
    Counter counter;
    counter.triggerAsyncUpdate();
    Testing::pumpPendingMessages();
    EXPECT_EQ(counter.calls, 1);

    // One trigger from another thread is cancelled, then one from this thread is handled at once,
    // so the count goes from 1 to 2 and nothing may remain.
    std::thread([&] { counter.triggerAsyncUpdate(); }).join();
    counter.cancelPendingUpdate();
    counter.triggerAsyncUpdate();
    counter.handleUpdateNowIfNeeded();
    EXPECT_EQ(counter.calls, 2);

    // Raised after the cancel, and so seen by the same tick of the timer or a later one.
    Counter later;
    std::thread([&] { later.triggerAsyncUpdate(); }).join();
    // Waiting for this second updater shows that the timer has ticked, so a cancelled trigger that
    // had survived would have raised the first count to 3.
    ASSERT_TRUE(Testing::pumpUntil([&] { return later.calls > 0; }));
    Testing::pumpPendingMessages();
    EXPECT_EQ(counter.calls, 2);
}
} // namespace
} // namespace Orvanta::Core
