#pragma once

#include <algorithm>

namespace Orvanta::Core::Sampler
{
/** Keeps a cutoff just short of half the sample rate, where a state-variable filter's coefficient is unbounded. */
constexpr float limitCutoff(float hz, float sampleRate)
{
    return std::min(hz, 0.49f * sampleRate);
}
} // namespace Orvanta::Core::Sampler
