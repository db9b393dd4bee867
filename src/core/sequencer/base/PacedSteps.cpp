#include "core/sequencer/base/PacedSteps.h"

#include "core/sequencer/base/StepTurn.h"

namespace Orvanta::Core
{
namespace
{
/** How often a step that waits looks at the clock. */
constexpr int pollIntervalMs = 1;
} // namespace

PacedSteps::PacedSteps(std::chrono::milliseconds pauseBetweenSteps, std::function<void()> stepToRun)
    : pause(pauseBetweenSteps), step(std::move(stepToRun))
{
}

PacedSteps::~PacedSteps()
{
    cancel();
}

void PacedSteps::schedule()
{
    if (std::exchange(scheduled, true))
        return;

    // Until the messages waiting now have run; the pause counts from then.
    due = std::chrono::steady_clock::time_point::max();
    passEnd.triggerAsyncUpdate();
    startTimer(pollIntervalMs);
}

void PacedSteps::cancel()
{
    scheduled = false;
    stopTimer();
    passEnd.cancelPendingUpdate();
}

void PacedSteps::timerCallback()
{
    // Also after the step of another piece of work that ran meanwhile, which would otherwise share the pass.
    if (std::chrono::steady_clock::now() < due || !StepTurn::isFree(this))
        return;

    stopTimer();
    scheduled = false;
    StepTurn::take(this, pause);
    step();
}
} // namespace Orvanta::Core
