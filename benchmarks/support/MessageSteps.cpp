#include "support/MessageSteps.h"

#include <juce_events/juce_events.h>

#include <thread>

namespace juce
{
// One dispatch of JUCE's own message loop: the callbacks of the sources that are ready, one message at most.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Orvanta::Testing
{
MessageSteps timeMessageStepsUntil(const std::function<bool()>& condition)
{
    constexpr auto idleWait = std::chrono::microseconds(200);
    constexpr auto returnIfNoPendingMessages = true;
    MessageSteps steps;

    while (!condition())
    {
        const auto start = std::chrono::steady_clock::now();

        if (!juce::dispatchNextMessageOnSystemQueue(returnIfNoPendingMessages))
        {
            std::this_thread::sleep_for(idleWait);
            continue;
        }

        const Milliseconds step = std::chrono::steady_clock::now() - start;
        steps.longest = std::max(steps.longest, step);
        steps.total += step;
    }

    return steps;
}
} // namespace Orvanta::Testing
