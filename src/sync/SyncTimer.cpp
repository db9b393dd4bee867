/*
 * Turns a run of triggers into one job on the message thread: trigger() sets flags under the mutex
 * and wakes the worker, which waits until a delay has passed without a further trigger and then
 * posts the job.
 */
#include "sync/SyncTimer.h"

namespace Orvanta::Sync
{
SyncManager::SyncTimer::SyncTimer(std::function<void()> broadcastToRun)
    : broadcast(std::move(broadcastToRun)), worker([this] { run(); })
{
}

SyncManager::SyncTimer::~SyncTimer()
{
    {
        const std::scoped_lock lock(mutex);
        *quit = true;
    }

    wakeUp.notify_all();
    worker.join();
}

void SyncManager::SyncTimer::trigger()
{
    {
        const std::scoped_lock lock(mutex);

        if (pending)
        {
            retriggered = true;
            return;
        }

        pending = true;
    }

    wakeUp.notify_all();
}

void SyncManager::SyncTimer::run()
{
    while (waitForChange())
    {
        waitForQuiet();

        // The captured copy of `quit` outlives the timer, so a job still queued when the timer
        // goes does nothing.
        juce::MessageManager::callAsync(
            [hasQuit = quit, job = broadcast]
            {
                if (!*hasQuit)
                    job();
            });
    }
}

/** False once it is time to end. */
bool SyncManager::SyncTimer::waitForChange()
{
    std::unique_lock lock(mutex);
    wakeUp.wait(lock, [this] { return pending || *quit; });
    return !*quit || pending;
}

void SyncManager::SyncTimer::waitForQuiet()
{
    std::unique_lock lock(mutex);

    for (;;)
    {
        wakeUp.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return bool(*quit); });

        // A trigger during the wait starts a whole new one: were delayMs 200, triggers at 0 and
        // 150 ms would end it at about 400.
        if (!retriggered || *quit)
            break;

        retriggered = false;
    }

    pending = false;
    retriggered = false;
}
} // namespace Orvanta::Sync
