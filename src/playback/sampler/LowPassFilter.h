#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <vector>

namespace Orvanta::Core::Sampler
{
/** The low-pass output of juce::dsp::StateVariableTPTFilter, with its coefficients and arithmetic, sample for sample.
    It runs the channels side by side, since each sample waits for the one before it, and knows when it has come to
    rest.

    Its owner calls it from one thread at a time, as it has no lock of its own. prepare() allocates, so it belongs where
    the owner prepares; the rest allocates nothing and may run on the audio thread. */
class LowPassFilter final
{
public:
    LowPassFilter() { update(); }

    /** Keeps a cutoff just short of half the sample rate, where a state-variable filter's coefficient is unbounded. */
    static constexpr float limitCutoff(float hz, float sampleRate) { return std::min(hz, 0.49f * sampleRate); }

    void prepare(double newSampleRate, int numChannels)
    {
        sampleRate = newSampleRate;
        states.assign(static_cast<std::size_t>(numChannels), {});
        update();
    }

    void setCutoffFrequency(float hz)
    {
        if (hz != cutoff)
        {
            cutoff = hz;
            update();
        }
    }

    void reset() { std::fill(states.begin(), states.end(), State {}); }

    /** Filters the first channels in place, at most as many as were prepared. */
    void process(juce::AudioBuffer<float>& buffer, int numChannels)
    {
        auto* const* channels = buffer.getArrayOfWritePointers();
        numChannels = std::min(numChannels, static_cast<int>(states.size()));

        if (numChannels == 2)
            runSideBySide<2>(channels, buffer.getNumSamples());
        else
            for (int channel = 0; channel < numChannels; ++channel)
                runSideBySide<1>(channels + channel, buffer.getNumSamples(), static_cast<std::size_t>(channel));

        for (auto& state : states)
        {
            juce::dsp::util::snapToZero(state.s1);
            juce::dsp::util::snapToZero(state.s2);
        }
    }

    /** True when silence in gives silence out and leaves the filter as it was. */
    bool isAtRest() const
    {
        return std::ranges::all_of(states, [](const State& state) { return state.s1 == 0.0f && state.s2 == 0.0f; });
    }

private:
    struct State
    {
        float s1 = 0.0f;
        float s2 = 0.0f;
    };

    /** The states and coefficients are copied into locals: the samples written could alias them, which would make
        the compiler store and load them again at every sample, right in the chain of one sample to the next. */
    template <std::size_t numChannels>
    void runSideBySide(float* const* channels, int numSamples, std::size_t firstState = 0)
    {
        const auto gain = g;
        const auto scale = h;
        const auto feedback = g + R2;
        std::array<State, numChannels> running;
        std::array<float*, numChannels> samples;

        for (std::size_t channel = 0; channel < numChannels; ++channel)
        {
            running[channel] = states[firstState + channel];
            samples[channel] = channels[channel];
        }

        for (int frame = 0; frame < numSamples; ++frame)
        {
            for (std::size_t channel = 0; channel < numChannels; ++channel)
            {
                auto& [s1, s2] = running[channel];
                auto& sample = samples[channel][frame];
                const auto highPass = scale * (sample - s1 * feedback - s2);
                const auto bandPass = highPass * gain + s1;
                s1 = highPass * gain + bandPass;
                const auto lowPass = bandPass * gain + s2;
                s2 = bandPass * gain + lowPass;
                sample = lowPass;
            }
        }

        for (std::size_t channel = 0; channel < numChannels; ++channel)
            states[firstState + channel] = running[channel];
    }

    /** As the framework's filter computes them, in double and float alike. */
    void update()
    {
        g = static_cast<float>(std::tan(juce::MathConstants<double>::pi * cutoff / sampleRate));
        R2 = static_cast<float>(1.0 / resonance);
        h = static_cast<float>(1.0 / (1.0 + R2 * g + g * g));
    }

    static constexpr float resonance = static_cast<float>(1.0 / juce::MathConstants<double>::sqrt2);

    double sampleRate = 44100.0;
    float cutoff = 1000.0f;
    float g = 0.0f;
    float R2 = 0.0f;
    float h = 0.0f;
    std::vector<State> states;
};
} // namespace Orvanta::Core::Sampler
