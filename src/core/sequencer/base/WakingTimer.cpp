#include "core/sequencer/base/WakingTimer.h"

namespace Orvanta::Core
{
WakingTimer::~WakingTimer()
{
    cancelPendingUpdate();
    stopTimer();
}

void WakingTimer::wake()
{
    if (!asleep.exchange(false))
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        cancelPendingUpdate();
        startTimer(interval);
    }
    else
    {
        triggerAsyncUpdate();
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

void WakingTimer::handleAsyncUpdate()
{
    if (!asleep.load() && !isTimerRunning())
        startTimer(interval);
}
} // namespace Orvanta::Core
