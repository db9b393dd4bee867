/*
 * Starts and stops the timer around one atomic flag: the wake() that flips it restarts the
 * callbacks, directly or through the waker.
 */
#include "core/sequencer/base/WakingTimer.h"

namespace Orvanta::Core
{
WakingTimer::~WakingTimer()
{
    waker.cancelPendingUpdate();
    stopTimer();
}

void WakingTimer::wake()
{
    if (!asleep.exchange(false))
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        waker.cancelPendingUpdate();
        startTimer(interval);
    }
    else
    {
        waker.triggerAsyncUpdate();
    }
}

void WakingTimer::sleep()
{
    asleep.store(true);
    stopTimer();
}

void WakingTimer::setTimerInterval(int intervalMs)
{
    interval = intervalMs;

    if (isTimerRunning())
        startTimer(interval);
}

void WakingTimer::startIfAwake()
{
    // A sleep() may have come between the trigger and this call, and then the timer must stay
    // stopped.
    if (!asleep.load() && !isTimerRunning())
        startTimer(interval);
}

void WakingTimer::Waker::handleAsyncUpdate()
{
    timer.startIfAwake();
}
} // namespace Orvanta::Core
