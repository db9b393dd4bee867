#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Orvanta::Core::Sequencer
{
/** Says, while it lives, whether the calling thread is changing a global transform. Live Sync sits such changes out. */
class ScopedGlobalChangeFlag final
{
public:
    explicit ScopedGlobalChangeFlag(bool isGlobalChange);
    ~ScopedGlobalChangeFlag();

private:
    const bool isOutermostChange;
    juce::ScopedValueSetter<bool> setter;
};

/** The calling thread's flag. */
bool isApplyingGlobalChange();

/** Whether a global change is in progress on the calling thread, also where an inner scope has lowered the flag. */
bool isGlobalChangeOpen();

/** Runs a job as the last part of the global change in progress, or at once when there is none. */
void runAtEndOfGlobalChange(std::function<void()> job);
} // namespace Orvanta::Core::Sequencer
