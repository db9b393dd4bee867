/*
 * Tracks for each thread whether a global change is running, and holds jobs back until it ends.
 * The outermost scope that raises the flag owns the job list; scopes inside it only set the flag
 * and restore it.
 */
#include "core/sequencer/transforms/ScopedGlobalChangeFlag.h"

#include <optional>
#include <vector>

namespace Orvanta::Core::Sequencer
{
namespace
{
thread_local bool globalChangeInProgress = false;

/** Exists while a global change lasts, also where an inner scope has lowered the flag. */
thread_local std::optional<std::vector<std::function<void()>>> closingJobs;
} // namespace

ScopedGlobalChangeFlag::ScopedGlobalChangeFlag(bool isGlobalChange)
    : isOutermostChange(isGlobalChange && !closingJobs.has_value()), setter(globalChangeInProgress, isGlobalChange)
{
    if (isOutermostChange)
        closingJobs.emplace();
}

ScopedGlobalChangeFlag::~ScopedGlobalChangeFlag()
{
    if (!isOutermostChange)
        return;

    // The list is closed first, so a job queued by one of these jobs runs at once. The flag is
    // still raised meanwhile.
    const auto jobs = *std::exchange(closingJobs, std::nullopt);

    for (const auto& job : jobs)
        job();
}

bool isApplyingGlobalChange()
{
    return globalChangeInProgress;
}

bool isGlobalChangeOpen()
{
    return closingJobs.has_value();
}

void runAtEndOfGlobalChange(std::function<void()> job)
{
    if (closingJobs.has_value())
        closingJobs->push_back(std::move(job));
    else
        job();
}
} // namespace Orvanta::Core::Sequencer
