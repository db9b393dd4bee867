/*
 * Applies volume, then pan, then measures the peaks, so the meter shows what leaves the strip. The
 * setters only store atomics; updateGain() passes them to the processors when preparing and at the
 * start of each block. An inaudible strip still runs, with a target gain of 0, so muting fades out
 * instead of cutting off.
 */
#include "playback/engines/audio/ChannelStrip.h"

#include "playback/sampler/GainInPlace.h"

namespace Orvanta::Playback
{
ChannelStrip::ChannelStrip()
{
    // At 48 kHz, a change of volume glides over 960 samples.
    constexpr double rampSeconds = 0.02;

    gainStage.setGainLinear(1.0f);
    gainStage.setRampDurationSeconds(rampSeconds);
    panner.setRule(juce::dsp::PannerRule::linear);
}

void ChannelStrip::prepare(const ProcessingSettings& settings, bool isAudible)
{
    const juce::dsp::ProcessSpec spec { settings.sampleRate, static_cast<juce::uint32>(settings.blockSize),
                                        static_cast<juce::uint32>(settings.numChannels) };
    // Has to come before the two prepare() calls, which jump to the targets set here; otherwise
    // the first block would glide from the old values.
    updateGain(isAudible);
    gainStage.prepare(spec);
    panner.prepare(spec);
}

void ChannelStrip::process(juce::AudioBuffer<float>& buffer, bool isAudible)
{
    updateGain(isAudible);

    Core::Sampler::applyGainInPlace(gainStage, buffer);

    juce::dsp::AudioBlock<float> block(buffer);
    panner.process(juce::dsp::ProcessContextReplacing<float>(block));

    measure(buffer);
}

float ChannelStrip::getLevel(int channel) const
{
    return juce::isPositiveAndBelow(channel, numMeteredChannels) ? levels[static_cast<std::size_t>(channel)].load()
                                                                 : 0.0f;
}

void ChannelStrip::updateGain(bool isAudible)
{
    // Volume is in decibels: 0 gives a gain of 1, and -6 about 0.5.
    gainStage.setGainLinear(isAudible ? juce::Decibels::decibelsToGain(volume.load()) : 0.0f);
    panner.setPan(pan);
}

void ChannelStrip::measure(const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < std::min(buffer.getNumChannels(), numMeteredChannels); ++channel)
    {
        const auto peak = buffer.getMagnitude(channel, 0, buffer.getNumSamples());
        levels[static_cast<std::size_t>(channel)] = peak;

        // Holds the highest peak of both metered channels until resetMaxLevel().
        if (peak > maxLevel)
            maxLevel = peak;
    }
}
} // namespace Orvanta::Playback
