#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace Orvanta::Testing
{
/** Runs the message loop until the condition holds. False when it never did; the limit is generous, because it only
    matters to a test that fails. */
[[nodiscard]] bool pumpUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(30));

/** Delivers every message and asynchronous update that has been posted so far. */
void pumpPendingMessages();

/** How many messages wait in JUCE's queue for the message thread, as its wake-up socket counts them: exact up to the
    128 that the socket holds at most, 128 beyond. For a test that counts what some work posts, once what waited before
    has been delivered. Nothing where the platform's queue cannot be read. */
std::optional<int> messagesWaiting();

/** Where messagesWaiting() must give a count: a test there fails rather than skip its count. */
#if defined(__linux__)
inline constexpr bool canCountMessages = true;
#else
inline constexpr bool canCountMessages = false;
#endif
} // namespace Orvanta::Testing
