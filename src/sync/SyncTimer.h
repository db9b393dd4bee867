#pragma once

#include "sync/SyncManager.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Orvanta::Sync
{
/** Merges a run of changes into one broadcast: it posts the broadcast once 200 ms have passed without a further
    change. The message thread never waits for it. */
class SyncManager::SyncTimer final
{
public:
    static constexpr int delayMs = 200;

    /** `broadcast` runs on the message thread, and never after the timer is destroyed. */
    explicit SyncTimer(std::function<void()> broadcast);

    /** Joins the worker. */
    ~SyncTimer();

    void trigger();

private:
    void run();
    bool waitForChange();
    void waitForQuiet();

    const std::function<void()> broadcast;
    const std::shared_ptr<std::atomic<bool>> quit = std::make_shared<std::atomic<bool>>(false);

    std::mutex mutex;
    std::condition_variable wakeUp;
    bool pending = false;
    bool retriggered = false;
    std::thread worker;
};
} // namespace Orvanta::Sync
