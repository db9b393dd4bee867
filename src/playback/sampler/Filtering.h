#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>

namespace Orvanta::Core::Sampler
{
/** Keeps a cutoff just short of half the sample rate, where a state-variable filter's coefficient is unbounded. */
constexpr float limitCutoff(float hz, float sampleRate)
{
    return std::min(hz, 0.49f * sampleRate);
}

/** Filters the first channels in place. Each sample waits for the one before it, so taking the channels side by side is
    faster than the filter's own process(), which takes them one after the other. */
inline void filterSideBySide(juce::dsp::StateVariableTPTFilter<float>& filter, juce::AudioBuffer<float>& buffer,
                             int numChannels)
{
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int frame = 0; frame < buffer.getNumSamples(); ++frame)
        for (int channel = 0; channel < numChannels; ++channel)
            channels[channel][frame] = filter.processSample(channel, channels[channel][frame]);

    filter.snapToZero();
}
} // namespace Orvanta::Core::Sampler
