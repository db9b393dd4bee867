/*
 * Drives a timer that sleeps until it is woken, and counts its calls to see that it stays awake
 * just as long as a check finds work.
 */
#include "core/sequencer/base/WakingTimer.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace Orvanta::Core
{
namespace
{
using Testing::pumpUntil;

/** Counts its calls and sleeps after each unless work is left. */
struct Poller final : WakingTimer
{
    Poller() : WakingTimer(5) {}

    void timerCallback() override
    {
        ++calls;
        // The exchange clears the flag as it reads it, so one piece of work costs one further call
        // and the next check lets the timer sleep.
        sleepUnless([this] { return work.exchange(false); });
    }

    std::atomic<bool> work { false };
    int calls = 0;
};

TEST(WakingTimer, SleepsUntilWokenFromAnyThread)
{
    Poller poller;
    EXPECT_FALSE(poller.isAwake());

    poller.wake();
    ASSERT_TRUE(pumpUntil([&] { return !poller.isAwake(); }));
    EXPECT_EQ(poller.calls, 1);

    // The audio thread's way: publish the work, then wake.
    std::thread(
        [&]
        {
            poller.work = true;
            poller.wake();
        })
        .join();

    // One call from the first wake, one that finds the work and one that finds none.
    ASSERT_TRUE(pumpUntil([&] { return poller.calls == 3 && !poller.isAwake(); }));
}

TEST(WakingTimer, WorkLeftAtTheLastCheckKeepsItAwake)
{
    Poller poller;
    poller.work = true;
    poller.wake();

    ASSERT_TRUE(pumpUntil([&] { return poller.calls >= 2; }));
    ASSERT_TRUE(pumpUntil([&] { return !poller.isAwake(); }));
    EXPECT_EQ(poller.calls, 2);
}
} // namespace
} // namespace Orvanta::Core
