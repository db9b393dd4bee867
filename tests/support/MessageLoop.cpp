#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

namespace Orvanta::Testing
{
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;

    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }

    return true;
}

void pumpPendingMessages()
{
    // Messages are delivered in order, so this one comes after all that are waiting.
    bool isDelivered = false;
    juce::MessageManager::callAsync([&isDelivered] { isDelivered = true; });

    while (!isDelivered)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}
} // namespace Orvanta::Testing
