#include "Endings.h"

#include <numeric>
#include <vector>

namespace Orvanta::SoundBanks
{
namespace
{
using Core::Sampler::SampleLoop;

/** The first time round, a voice holds the loop's first frame for one step. That goes unheard where the wave is level,
    so the sound is delayed a little to bring such a place to the loop's start. */
void levelTheSeam(Audio& audio, const SampleLoop& loop, double longestDelaySeconds)
{
    const auto slopeWith = [&](int delay)
    {
        const auto frame = loop.loopStart - delay;
        return std::abs(audio.getSample(left, frame + 1) - audio.getSample(left, frame))
               + std::abs(audio.getSample(right, frame + 1) - audio.getSample(right, frame));
    };

    std::vector<int> delays(static_cast<size_t>(framesIn(longestDelaySeconds)));
    std::iota(delays.begin(), delays.end(), 0);
    const auto delay = std::ranges::min(delays, {}, slopeWith);

    for (const auto channel : { left, right })
        std::shift_right(audio.getWritePointer(channel), audio.getWritePointer(channel) + audio.getNumSamples(), delay);

    audio.clear(0, delay);
}

/** How alike two signals are around each of their frames, from -1 to 1. */
std::vector<double> localCorrelation(const float* a, const float* b, int length)
{
    struct Sums
    {
        double aa = 0.0, bb = 0.0, ab = 0.0;
    };

    std::vector<Sums> upTo(1);

    for (int frame = 0; frame < length; ++frame)
    {
        const auto [aa, bb, ab] = upTo.back();
        upTo.push_back({ aa + a[frame] * a[frame], bb + b[frame] * b[frame], ab + a[frame] * b[frame] });
    }

    const auto reach = framesIn(0.06);
    std::vector<double> correlation;

    for (int frame = 0; frame < length; ++frame)
    {
        const auto& from = upTo[static_cast<size_t>(std::max(0, frame - reach))];
        const auto& to = upTo[static_cast<size_t>(std::min(length, frame + reach))];
        correlation.push_back((to.ab - from.ab) / std::sqrt((to.aa - from.aa) * (to.bb - from.bb) + 1.0e-20));
    }

    return correlation;
}

/** A linear fade suits signals that are in phase and an equal-power fade those that are unrelated. The sounds here are
    anything between, so this one measures which it is, moment by moment, and keeps the level either way. */
void crossfadeAtConstantLevel(float* outgoing, const float* incoming, int length)
{
    constexpr double greatestBoost = 2.5;
    const auto correlation = localCorrelation(outgoing, incoming, length);

    for (int frame = 0; frame < length; ++frame)
    {
        const auto angle = twoPi / 4.0 * frame / (length - 1);
        const auto power = 1.0 + std::sin(2.0 * angle) * correlation[static_cast<size_t>(frame)];
        const auto gain = 1.0 / std::sqrt(std::max(power, 1.0 / juce::square(greatestBoost)));
        outgoing[frame] =
            static_cast<float>(gain * (std::cos(angle) * outgoing[frame] + std::sin(angle) * incoming[frame]));
    }
}
} // namespace

void endByFading(Audio& audio)
{
    constexpr float inaudibleDecibels = -60.0f;
    constexpr int framesPerStep = 1024;
    constexpr int fadedShareDivisor = 3;

    auto length = audio.getNumSamples();
    const auto threshold = audio.getMagnitude(0, length) * juce::Decibels::decibelsToGain(inaudibleDecibels);

    while (length > framesPerStep && audio.getMagnitude(length - framesPerStep, framesPerStep) < threshold)
        length -= framesPerStep;

    audio.setSize(channelCount, length, true);

    // Twice, for a curve that slows towards silence as a dying note does.
    const auto fadeLength = length / fadedShareDivisor;
    audio.applyGainRamp(length - fadeLength, fadeLength, 1.0f, 0.0f);
    audio.applyGainRamp(length - fadeLength, fadeLength, 1.0f, 0.0f);
}

void endByLooping(Audio& audio, const SampleLoop& loop, double attackSeconds)
{
    constexpr double unnoticedDelaySeconds = 0.003;
    constexpr double longestDelaySeconds = 0.02;
    levelTheSeam(audio, loop, std::clamp(attackSeconds, unnoticedDelaySeconds, longestDelaySeconds));

    // The fade reaches back through the later half of the lead-in, by when the attack has settled.
    const auto reach = std::min(loop.loopStart, loop.loopLength()) / 2;

    for (const auto channel : { left, right })
        crossfadeAtConstantLevel(audio.getWritePointer(channel, loop.loopEnd - reach),
                                 audio.getReadPointer(channel, loop.loopStart - reach), reach + 1);

    audio.setSize(channelCount, loop.loopEnd + 1, true);
}
} // namespace Orvanta::SoundBanks
