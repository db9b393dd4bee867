#include "plugin/threading/MessageThreadPause.h"

#include <thread>

namespace Orvanta::Plugin
{
MessageThreadPause::MessageThreadPause()
{
    constexpr int longestWaitMs = 3000;

    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        return;

    juce::WaitableEvent waitIsOver;
    std::thread watchdog(
        [&]
        {
            if (!waitIsOver.wait(longestWaitMs))
                lock.abort();
        });

    lock.tryEnter();
    waitIsOver.signal();
    watchdog.join();
}
} // namespace Orvanta::Plugin
