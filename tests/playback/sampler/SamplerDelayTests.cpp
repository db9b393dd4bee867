/*
 * Sends one impulse through a delay and checks when, how loud and on which side its echoes return.
 * Each test describes its case in an EchoSetup, from which echoesOfImpulse() builds a new delay
 * and runs it block by block, giving it the tempo before each block. The buffer comes back holding
 * echoes only, and echoAround() sums the frames near each expected one.
 */
#include "playback/sampler/SamplerDelay.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sampler
{
namespace
{
using Division = SamplerDelay::Division;

constexpr int blockSize = 480;

// The defaults give a beat of 0.5 s and so an echo after 0.375 s, or 18000 frames. Cases name only
// what differs.
struct EchoSetup
{
    double sampleRate = 48000.0;
    std::optional<double> bpm = 120.0;
    Division division = Division::eighthDotted;
    float width = 100.0f;
};

/** The echoes of an impulse in the left channel. */
juce::AudioBuffer<float> echoesOfImpulse(const EchoSetup& setup, double seconds)
{
    SamplerDelay delay;
    delay.setDivision(setup.division, SamplerDelay::Channel::left);
    delay.setFeedback(50.0f);
    delay.setWidth(setup.width);
    delay.prepare(setup.sampleRate, blockSize, 2);
    delay.setFilterCutoff(10000.0f);

    juce::AudioPlayHead::PositionInfo position;

    if (setup.bpm)
        position.setBpm(*setup.bpm);

    // Rounded down to whole blocks: 63000 frames become 131 blocks, or 62880 frames.
    const auto blocks = static_cast<int>(seconds * setup.sampleRate) / blockSize;
    juce::AudioBuffer<float> audio(2, blocks * blockSize);
    audio.clear();
    audio.setSample(0, 0, 1.0f);

    for (int index = 0; index < blocks; ++index)
    {
        juce::AudioBuffer<float> block(audio.getArrayOfWritePointers(), 2, index * blockSize, blockSize);
        delay.setTempo(position);
        delay.process(block);
    }

    return audio;
}

/** The filter smears an echo over some frames but keeps their sum. */
float echoAround(const juce::AudioBuffer<float>& audio, int channel, double frame, int reach = 24)
{
    // The recording must reach this far on both sides of the frame.
    const auto* centre = audio.getReadPointer(channel, juce::roundToInt(frame));
    return std::accumulate(centre - reach, centre + reach, 0.0f);
}

TEST(SamplerDelay, RepeatsAtItsNoteValueHalfAsLoudEachTime)
{
    // A missing or zero tempo counts as 120. At 90 a beat lasts 0.667 s, and three quarters of it
    // 0.5 s; two bars at 110 are eight beats, 480 / 110 s.
    const struct
    {
        EchoSetup setup;
        double seconds;
    } cases[] {
        { {}, 0.375 },
        { { .sampleRate = 44100.0 }, 0.375 },
        { { .bpm = 90.0 }, 0.5 },
        { { .bpm = std::nullopt }, 0.375 },
        { { .bpm = 0.0 }, 0.375 },
        { { .division = Division::thirtySecondTriplet }, 0.5 / 12 },
        { { .division = Division::halfDotted }, 1.5 },
        { { .sampleRate = 22050.0, .bpm = 110.0, .division = Division::twoBars }, 480.0 / 110 }, // the line must grow
    };

    for (const auto& [setup, seconds] : cases)
    {
        // Long enough for the third echo, but not the fourth.
        const auto echoes = echoesOfImpulse(setup, 3.5 * seconds);
        const auto frames = seconds * setup.sampleRate;

        // Frame 0 is included, so the impulse itself must not come through.
        EXPECT_EQ(echoes.getMagnitude(0, static_cast<int>(frames) - 4), 0.0f) << seconds;
        EXPECT_NEAR(echoAround(echoes, 0, frames), 1.0f, 0.01f) << seconds;
        EXPECT_NEAR(echoAround(echoes, 0, 2 * frames), 0.5f, 0.01f) << seconds;
        EXPECT_NEAR(echoAround(echoes, 0, 3 * frames), 0.25f, 0.01f) << seconds;
    }
}

TEST(SamplerDelay, WidthSharesAnEchoBetweenTheSides)
{
    for (const auto& [width, ownShare] : { std::pair(100.0f, 1.0f), std::pair(50.0f, 0.75f), std::pair(0.0f, 0.5f) })
    {
        const auto echoes = echoesOfImpulse({ .width = width }, 0.5);
        EXPECT_NEAR(echoAround(echoes, 0, 18000), ownShare, 0.01f);
        EXPECT_NEAR(echoAround(echoes, 1, 18000), 1.0f - ownShare, 0.01f);
    }
}

TEST(SamplerDelay, StaysStableWhenTheCutoffLiesAboveHalfTheRate)
{
    // The cutoff of 10000 Hz exceeds half the rate, 8000 Hz.
    const auto echoes = echoesOfImpulse({ .sampleRate = 16000.0 }, 0.7);

    EXPECT_NEAR(echoAround(echoes, 0, 6000, 400), 1.0f, 0.01f);
    // Frames 7000 to 7999 lie between the echoes at 6000 and 12000, so a filter that kept ringing
    // would show here.
    EXPECT_LT(echoes.getMagnitude(7000, 1000), 1.0e-6f);
}
} // namespace
} // namespace Orvanta::Core::Sampler
