#pragma once

#include "core/sequencer/base/PolledAsyncUpdater.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace Orvanta::Core
{
/** A timer for a poller that has nothing to do most of the time: it runs at its interval while awake, and sleeps,
    costing no wake-ups of the message thread, until whatever gives its owner work wakes it. The owner overrides
    timerCallback() and, once a callback finds nothing left to watch, calls sleepUnless() with the check of what other
    threads may have sent meanwhile.

    wake() may come from any thread. From the audio thread it raises one flag for each time the timer fell asleep,
    never more, and neither allocates nor waits (see PolledAsyncUpdater). The rest is for the message thread. */
class WakingTimer : private juce::Timer
{
public:
    explicit WakingTimer(int intervalMs) : interval(intervalMs) {}
    ~WakingTimer() override;

    /** Starts the callbacks if they sleep: at once on the message thread, from elsewhere at the next message. Any
        thread; call it after publishing the work, so that the owner's last check before sleeping sees one or the
        other. */
    void wake();

    /** Stops the callbacks until the next wake(), unless hasWork() finds something to do after the timer has been
        marked asleep: a wake() that raced with this call either sees that mark or left work that hasWork() sees. */
    template <typename HasWork>
    void sleepUnless(HasWork&& hasWork)
    {
        asleep.store(true);

        if (hasWork())
        {
            asleep.store(false);
            return;
        }

        stopTimer();
    }

    /** Stops the callbacks until the next wake(). */
    void sleep();

    bool isAwake() const { return isTimerRunning(); }
    int getTimerInterval() const { return interval; }

    /** Takes effect at once if awake, else from the next wake(). */
    void setTimerInterval(int intervalMs);

private:
    /** Carries a wake from another thread over to the message thread. */
    struct Waker final : PolledAsyncUpdater
    {
        explicit Waker(WakingTimer& timerToWake) : timer(timerToWake) {}
        void handleAsyncUpdate() override;
        WakingTimer& timer;
    };

    void startIfAwake();

    int interval;
    std::atomic<bool> asleep { true };
    Waker waker { *this };
};
} // namespace Orvanta::Core
