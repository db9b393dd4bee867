#pragma once

#include <algorithm>

namespace Orvanta::Core::Sampler
{
/** True when every sample of every channel is exactly zero: the silence that leaves a stage at rest as it was.
    Any thread. */
inline bool areAllZero(const float* const* channels, int numChannels, int numSamples) noexcept
{
    return std::all_of(
        channels, channels + numChannels,
        [numSamples](const float* samples)
        { return std::all_of(samples, samples + numSamples, [](float sample) { return sample == 0.0f; }); });
}
} // namespace Orvanta::Core::Sampler
