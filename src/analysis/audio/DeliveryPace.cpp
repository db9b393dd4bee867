#include "analysis/audio/DeliveryPace.h"

#include <algorithm>
#include <cmath>

namespace Orvanta::Core
{
namespace
{
using Seconds = std::chrono::duration<double>;
} // namespace

void DeliveryPace::deliver(std::size_t waiting, const Deliver& deliverSome)
{
    if (waiting == 0)
        return;

    const auto start = clock();
    const auto isFirst = countPerStep == 0;
    const auto most = std::min(isFirst ? firstFewCount : countPerStep, waiting);
    const auto until = isFirst ? start + budget / 2 : std::chrono::steady_clock::time_point::max();

    const auto handedOver = std::max(deliverSome(most, until), std::size_t { 1 });
    const Seconds took = clock() - start;

    // As many as the budget holds at the pace of this step, and at most twice as many, so that one quick step does not
    // make the next a long one.
    const auto fitting = Seconds(budget).count() / std::max(took.count(), 1e-6) * static_cast<double>(handedOver);
    countPerStep = std::clamp(static_cast<std::size_t>(std::llround(fitting)), std::size_t { 1 }, 2 * handedOver);
}

void DeliveryPace::waitAfterStep()
{
    nextStepNotBefore = std::chrono::steady_clock::time_point::max();
    stepEnd.triggerAsyncUpdate();
    StepTurn::take(this, budget);
}
} // namespace Orvanta::Core
