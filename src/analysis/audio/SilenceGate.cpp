/*
 * Counts silent checks towards closing, while in adaptive mode long unbroken sound moves the
 * threshold to a louder entry, one at a time.
 */
#include "analysis/audio/SilenceGate.h"

#include <array>

namespace Orvanta::Core::AudioAnalysis
{
namespace
{
/** Mean squares, from -5 dB down to -45 dB. */
constexpr std::array thresholds { 3.162278e-1f, 3.162278e-2f, 3.162278e-3f, 3.162278e-4f, 3.162278e-5f };

constexpr int silentChecksToClose = 9;
constexpr int soundingChecksToAdapt = 31;
} // namespace

bool SilenceGate::isSilent(std::optional<float> power) const
{
    return power.has_value() && *power < thresholds[silenceIndex];
}

bool SilenceGate::checkSilence(std::optional<float> power)
{
    if (isSilent(power))
    {
        ++silentSteps;
        nonSilentRun = 0;
        return true;
    }

    // From index 4, 31 sounding checks in a row lead to index 3, -35 dB; a silent one between them
    // restarts the count.
    if (kind == Threshold::adaptive && silenceIndex > 0 && ++nonSilentRun == soundingChecksToAdapt)
    {
        --silenceIndex;
        nonSilentRun = 0;
    }

    return false;
}

bool SilenceGate::isClosed() const
{
    return silentSteps >= silentChecksToClose;
}
} // namespace Orvanta::Core::AudioAnalysis
