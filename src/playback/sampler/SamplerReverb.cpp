#include "playback/sampler/SamplerReverb.h"

#include <algorithm>

namespace Orvanta::Core::Sampler
{
namespace
{
// These are juce::Reverb's, so that both give the same samples.
constexpr std::array combTunings { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr std::array allPassTunings { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
constexpr int tuningRate = 44100;
constexpr double smoothingSeconds = 0.01;
constexpr float wetScaleFactor = 3.0f;
constexpr float dryScaleFactor = 2.0f;
constexpr float inputGain = 0.015f;
constexpr float roomScaleFactor = 0.28f;
constexpr float roomOffset = 0.7f;
constexpr float dampScaleFactor = 0.4f;
constexpr float allPassFeedback = 0.5f;

bool isFrozen(float freezeMode)
{
    return freezeMode >= 0.5f;
}

int scaledLength(int rate, int tuning)
{
    return rate * tuning / tuningRate;
}

void advance(int& index, int size)
{
    if (++index == size)
        index = 0;
}

bool isSilent(const float* samples, int numSamples)
{
    return std::all_of(samples, samples + numSamples, [](float sample) { return sample == 0.0f; });
}
} // namespace

/** The levels of one sample; while none glides, those of the whole block. */
struct SamplerReverb::Levels
{
    float damp = 0.0f;
    float feedback = 0.0f;
    float dry = 0.0f;
    float wet1 = 0.0f;
    float wet2 = 0.0f;
};

void SamplerReverb::Line::setSize(int newSize)
{
    if (newSize != size)
    {
        index = 0;
        buffer.assign(static_cast<std::size_t>(newSize), 0.0f);
        size = newSize;
    }

    clear();
}

void SamplerReverb::Line::clear() noexcept
{
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    zerosWritten = size;
}

SamplerReverb::SamplerReverb()
{
    setParameters({});
    setSampleRate(tuningRate);
}

void SamplerReverb::setParameters(const Parameters& newParameters)
{
    const auto wet = newParameters.wetLevel * wetScaleFactor;
    dryGain.setTargetValue(newParameters.dryLevel * dryScaleFactor);
    wetGain1.setTargetValue(0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue(0.5f * wet * (1.0f - newParameters.width));
    gain = isFrozen(newParameters.freezeMode) ? 0.0f : inputGain;
    parameters = newParameters;
    updateDamping();
}

void SamplerReverb::setSampleRate(double sampleRate)
{
    const auto rate = static_cast<int>(sampleRate);

    for (int side = 0; side < numSides; ++side)
    {
        const auto spread = side * stereoSpread;

        for (std::size_t comb = 0; comb < numCombs; ++comb)
        {
            combs[side][comb].setSize(scaledLength(rate, combTunings[comb] + spread));
            combs[side][comb].last = 0.0f;
        }

        for (std::size_t allPass = 0; allPass < numAllPasses; ++allPass)
            allPasses[side][allPass].setSize(scaledLength(rate, allPassTunings[allPass] + spread));
    }

    for (auto* level : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        level->reset(sampleRate, smoothingSeconds);
}

void SamplerReverb::reset()
{
    for (int side = 0; side < numSides; ++side)
    {
        for (auto& comb : combs[side])
        {
            comb.clear();
            comb.last = 0.0f;
        }

        for (auto& allPass : allPasses[side])
            allPass.clear();
    }
}

void SamplerReverb::processStereo(float* left, float* right, int numSamples) noexcept
{
    float* channels[] { left, right };
    process<2>(channels, numSamples);
}

void SamplerReverb::processMono(float* samples, int numSamples) noexcept
{
    float* channels[] { samples };
    process<1>(channels, numSamples);
}

bool SamplerReverb::isSilent() const noexcept
{
    const auto isEmpty = [](const Line& line) { return line.zerosWritten >= line.size; };

    for (int side = 0; side < numSides; ++side)
    {
        if (!std::ranges::all_of(combs[side], [&](const Comb& comb) { return isEmpty(comb) && comb.last == 0.0f; }))
            return false;

        if (!std::ranges::all_of(allPasses[side], isEmpty))
            return false;
    }

    return !isSmoothing();
}

bool SamplerReverb::isSmoothing() const noexcept
{
    // The mono path never moves the second wet level, so that one may glide for ever without being heard.
    return damping.isSmoothing() || feedback.isSmoothing() || dryGain.isSmoothing() || wetGain1.isSmoothing();
}

template <int numChannels>
void SamplerReverb::process(float* const* channels, int numSamples) noexcept
{
    const auto isInputSilent = std::all_of(
        channels, channels + numChannels, [&](const float* samples) { return Sampler::isSilent(samples, numSamples); });

    if (skipsSilence && isInputSilent && isSilent())
        return;

    if (isInputSilent)
        run<numChannels, true>(channels, numSamples);
    else
        run<numChannels, false>(channels, numSamples);
}

template <int numChannels, bool tracksSilence>
void SamplerReverb::run(float* const* channels, int numSamples) noexcept
{
    if (isSmoothing() || (numChannels > 1 && wetGain2.isSmoothing()))
        run<numChannels, tracksSilence, false>(channels, numSamples);
    else
        run<numChannels, tracksSilence, true>(channels, numSamples);
}

template <int numChannels, bool tracksSilence, bool isSettled>
void SamplerReverb::run(float* const* channels, int numSamples) noexcept
{
    const Levels settled { damping.getTargetValue(), feedback.getTargetValue(), dryGain.getTargetValue(),
                           wetGain1.getTargetValue(), wetGain2.getTargetValue() };
    const auto next = [](juce::SmoothedValue<float>& level, float settledValue)
    { return isSettled ? settledValue : level.getNextValue(); };

    // Whether each line has been given anything but zeros, while the input is silent.
    std::array<std::array<bool, numCombs + numAllPasses>, numSides> wroteSound {};

    for (int frame = 0; frame < numSamples; ++frame)
    {
        const auto input =
            (numChannels > 1 ? channels[0][frame] + channels[numChannels - 1][frame] : channels[0][frame]) * gain;
        std::array<float, numChannels> outputs {};
        const auto damp = next(damping, settled.damp);
        const auto feedbackLevel = next(feedback, settled.feedback);

        // The combs are summed in parallel, the all-passes run in series, each step as juce::Reverb takes it.
        for (std::size_t index = 0; index < numCombs; ++index)
        {
            for (std::size_t side = 0; side < numChannels; ++side)
            {
                auto& comb = combs[side][index];
                auto& stored = comb.buffer[static_cast<std::size_t>(comb.index)];
                const auto output = stored;
                comb.last = (output * (1.0f - damp)) + (comb.last * damp);
                JUCE_UNDENORMALISE(comb.last);
                auto written = input + (comb.last * feedbackLevel);
                JUCE_UNDENORMALISE(written);
                stored = written;
                advance(comb.index, comb.size);
                outputs[side] += output;

                if constexpr (tracksSilence)
                    wroteSound[side][index] |= written != 0.0f;
            }
        }

        for (std::size_t index = 0; index < numAllPasses; ++index)
        {
            for (std::size_t side = 0; side < numChannels; ++side)
            {
                auto& allPass = allPasses[side][index];
                auto& stored = allPass.buffer[static_cast<std::size_t>(allPass.index)];
                const auto buffered = stored;
                auto written = outputs[side] + (buffered * allPassFeedback);
                JUCE_UNDENORMALISE(written);
                stored = written;
                advance(allPass.index, allPass.size);
                outputs[side] = buffered - outputs[side];

                if constexpr (tracksSilence)
                    wroteSound[side][numCombs + index] |= written != 0.0f;
            }
        }

        const auto dry = next(dryGain, settled.dry);
        const auto wet1 = next(wetGain1, settled.wet1);

        if constexpr (numChannels > 1)
        {
            const auto wet2 = next(wetGain2, settled.wet2);
            channels[0][frame] = outputs[0] * wet1 + outputs[1] * wet2 + channels[0][frame] * dry;
            channels[1][frame] = outputs[1] * wet1 + outputs[0] * wet2 + channels[1][frame] * dry;
        }
        else
        {
            channels[0][frame] = outputs[0] * wet1 + channels[0][frame] * dry;
        }
    }

    for (std::size_t side = 0; side < numChannels; ++side)
    {
        const auto count = [&](Line& line, bool hasSound)
        { line.zerosWritten = tracksSilence && !hasSound ? std::min(line.size, line.zerosWritten + numSamples) : 0; };

        for (std::size_t index = 0; index < numCombs; ++index)
            count(combs[side][index], wroteSound[side][index]);

        for (std::size_t index = 0; index < numAllPasses; ++index)
            count(allPasses[side][index], wroteSound[side][numCombs + index]);
    }
}

void SamplerReverb::updateDamping() noexcept
{
    if (isFrozen(parameters.freezeMode))
    {
        damping.setTargetValue(0.0f);
        feedback.setTargetValue(1.0f);
    }
    else
    {
        damping.setTargetValue(parameters.damping * dampScaleFactor);
        feedback.setTargetValue(parameters.roomSize * roomScaleFactor + roomOffset);
    }
}
} // namespace Orvanta::Core::Sampler
