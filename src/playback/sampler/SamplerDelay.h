#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "playback/sampler/LowPassFilter.h"

#include <array>

namespace Orvanta::Core::Sampler
{
/** The sampler's echo: a stereo delay with feedback, timed in note values, with a low-pass filter on the echoes.
    It has no lock of its own. Only a time beyond four seconds allocates after prepare(). */
class SamplerDelay final
{
public:
    enum class Division
    {
        thirtySecondTriplet,
        thirtySecond,
        thirtySecondDotted,
        sixteenthTriplet,
        sixteenth,
        sixteenthDotted,
        eighthTriplet,
        eighth,
        eighthDotted,
        quarterTriplet,
        quarter,
        quarterDotted,
        halfTriplet,
        half,
        halfDotted,
        oneBar,
        twoBars,
        fourBars
    };

    enum class Channel
    {
        left,
        right
    };

    void setDivision(Division division, Channel channel);
    void setFeedback(float percent);

    /** At 0 both outputs are an even mix of the two echoes; at 100 each echo stays on its side. */
    void setWidth(float percent);

    /** Follows the position's tempo, when it has one. */
    void setTempo(const juce::AudioPlayHead::PositionInfo& position);

    void setFilterCutoff(float hz);
    void prepare(double sampleRate, int maxBlockSize, int numChannels);

    /** Replaces the buffer's content with its echoes. */
    void process(juce::AudioBuffer<float>& buffer);

    /** Forgets every echo. */
    void reset();

private:
    struct Side
    {
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Thiran> line;
        Division division = Division::fourBars;
        float timeMs = 100.0f;
    };

    void updateTime(Side& side);
    void ensureCapacity(Side& side) const;
    float timeInFrames(const Side& side) const;

    std::array<Side, 2> sides;
    float sampleRate = 44100.0f;
    float bpm = 120.0f;
    float feedback = 0.0f;
    juce::SmoothedValue<float> width { 0.5f };
    LowPassFilter wetFilter;
};
} // namespace Orvanta::Core::Sampler
