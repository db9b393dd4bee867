#include "analysis/audio/DeliveryPace.h"

#include <algorithm>

namespace Orvanta::Core
{
void DeliveryPace::deliver(std::size_t waiting, const std::function<void(std::size_t count)>& deliverSome)
{
    if (waiting == 0)
        return;

    const auto count = std::min(countPerStep, waiting);
    const auto start = std::chrono::steady_clock::now();
    deliverSome(count);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    // As many as the budget holds at the pace of this step, and at most twice as many, so that one quick step does not
    // make the next a long one.
    const auto fitting =
        std::chrono::duration<double>(budget).count() / std::max(took.count(), 1e-6) * static_cast<double>(count);
    countPerStep = std::clamp(static_cast<std::size_t>(fitting), std::size_t { 1 }, 2 * count);
}

void DeliveryPace::waitAfterStep()
{
    nextStepNotBefore = std::chrono::steady_clock::time_point::max();
    stepEnd.triggerAsyncUpdate();
}
} // namespace Orvanta::Core
