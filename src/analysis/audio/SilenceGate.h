#pragma once

#include <cstddef>
#include <optional>

namespace Orvanta::Core::AudioAnalysis
{
/** Tells when there has been enough silence to end a chord. One thread at a time. */
class SilenceGate final
{
public:
    enum class Threshold
    {
        fixed,
        adaptive ///< Rises during unbroken sound, so that the dips of a full mix come to count as silence.
    };

    explicit SilenceGate(Threshold thresholdKind) : kind(thresholdKind) {}

    /** Takes the mean square of the latest frame. Before the first frame nothing is silent. */
    bool isSilent(std::optional<float> power) const;

    /** The same, and counts the answer. */
    bool checkSilence(std::optional<float> power);

    /** True once enough checks were silent, in a row or not. */
    bool isClosed() const;

    void reset() { *this = SilenceGate(kind); }

private:
    static constexpr std::size_t startingIndex = 4;

    Threshold kind;
    std::size_t silenceIndex = startingIndex;
    int nonSilentRun = 0;
    int silentSteps = 0;
};
} // namespace Orvanta::Core::AudioAnalysis
