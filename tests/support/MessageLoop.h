#pragma once

#include <chrono>
#include <functional>

namespace Orvanta::Testing
{
/** Runs the message loop until the condition holds. False when it never did; the limit is generous, because it only
    matters to a test that fails. */
[[nodiscard]] bool pumpUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(30));

/** Delivers every message and asynchronous update that has been posted so far. */
void pumpPendingMessages();
} // namespace Orvanta::Testing
