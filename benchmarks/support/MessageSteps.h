#pragma once

#include <chrono>
#include <functional>

namespace Orvanta::Testing
{
using Milliseconds = std::chrono::duration<double, std::milli>;

/** How long the message loop was busy: what the user waited for at worst before the program answered, and all the
    time it took from other work. The time spent waiting for a message counts for nothing. */
struct MessageSteps
{
    Milliseconds longest {};
    Milliseconds total {};
};

/** Runs the message loop until the condition holds, timing each of its dispatches. */
MessageSteps timeMessageStepsUntil(const std::function<bool()>& condition);
} // namespace Orvanta::Testing
