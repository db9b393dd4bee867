/*
 * Starts or stops a timer whenever its component's showing state may have changed.
 */
#include "ui/base/TimerWhileShowing.h"

namespace Orvanta::UI::Base
{
TimerWhileShowing::TimerWhileShowing(juce::Component& shownComponent, juce::Timer& ownTimer, int interval)
    : juce::ComponentMovementWatcher(&shownComponent), shown(shownComponent), timer(ownTimer), intervalMs(interval)
{
    // A component already on screen may send no event, so its state is read here.
    follow();
}

TimerWhileShowing::~TimerWhileShowing()
{
    timer.stopTimer();
}

void TimerWhileShowing::follow()
{
    const auto showing = shown.isShowing();

    // Restarting a running timer would delay its next tick.
    if (showing == timer.isTimerRunning())
        return;

    if (!showing)
    {
        timer.stopTimer();
        return;
    }

    timer.startTimer(intervalMs);
    timer.timerCallback();
}
} // namespace Orvanta::UI::Base
