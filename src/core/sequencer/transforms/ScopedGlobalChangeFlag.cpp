#include "core/sequencer/transforms/ScopedGlobalChangeFlag.h"

namespace Orvanta::Core::Sequencer
{
namespace
{
thread_local bool globalChangeInProgress = false;
}

ScopedGlobalChangeFlag::ScopedGlobalChangeFlag(bool isGlobalChange) : setter(globalChangeInProgress, isGlobalChange) {}

bool isApplyingGlobalChange()
{
    return globalChangeInProgress;
}
} // namespace Orvanta::Core::Sequencer
