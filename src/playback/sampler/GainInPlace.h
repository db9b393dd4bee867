#pragma once

#include <juce_dsp/juce_dsp.h>

namespace Orvanta::Core::Sampler
{
/** What juce::dsp::Gain gives a buffer in place, sample for sample. Once the gain has settled it multiplies by that one
    value, where the framework first writes it into a list, once for every sample, and multiplies by the list; a gain
    settled at one, as a track at 0 dB or a sampler switched on is, leaves every sample as it is.
    The thread of the gain. */
inline void applyGainInPlace(juce::dsp::Gain<float>& gain, juce::AudioBuffer<float>& buffer)
{
    if (gain.isSmoothing())
    {
        juce::dsp::AudioBlock<float> block(buffer);
        gain.process(juce::dsp::ProcessContextReplacing<float>(block));
        return;
    }

    const auto settled = gain.getGainLinear();

    if (settled == 1.0f)
        return;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::multiply(buffer.getWritePointer(channel), settled, buffer.getNumSamples());
}
} // namespace Orvanta::Core::Sampler
