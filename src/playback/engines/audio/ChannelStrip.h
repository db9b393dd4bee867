#pragma once

#include "playback/engines/EngineBlock.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace Orvanta::Playback
{
/** An engine's volume, pan and level meter. Setters and getters are for any thread; process() belongs to the audio
    thread, and prepare() must not run beside it. */
class ChannelStrip final
{
public:
    static constexpr int numMeteredChannels = 2;

    ChannelStrip();

    void setVolume(float decibels) { volume = decibels; }

    /** From -1, which is left, to 1. */
    void setPan(float newPan) { pan = std::clamp(newPan, -1.0f, 1.0f); }

    /** The next block starts at the current volume and pan, without gliding there. */
    void prepare(const ProcessingSettings& settings, bool isAudible);

    void process(juce::AudioBuffer<float>& buffer, bool isAudible);

    /** The peak of the last block; 0 for a channel without a meter. */
    float getLevel(int channel) const;

    float getMaxLevel() const { return maxLevel; }
    void resetMaxLevel() { maxLevel = 0.0f; }

private:
    void updateGain(bool isAudible);
    void measure(const juce::AudioBuffer<float>& buffer);

    std::atomic<float> volume { 0.0f };
    std::atomic<float> pan { 0.0f };
    std::array<std::atomic<float>, numMeteredChannels> levels {};
    std::atomic<float> maxLevel { 0.0f };

    juce::dsp::Gain<float> gainStage;
    juce::dsp::Panner<float> panner;
};
} // namespace Orvanta::Playback
