#pragma once

#include <juce_core/juce_core.h>

namespace Orvanta::Core::Sequencer
{
/** Says, while it lives, whether the calling thread is changing a global transform. Live Sync sits such changes out. */
class ScopedGlobalChangeFlag final
{
public:
    explicit ScopedGlobalChangeFlag(bool isGlobalChange);

private:
    juce::ScopedValueSetter<bool> setter;
};

/** The calling thread's flag. */
bool isApplyingGlobalChange();
} // namespace Orvanta::Core::Sequencer
