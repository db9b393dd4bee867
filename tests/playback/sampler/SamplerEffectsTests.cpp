// The sampler's own reverb and filter against the framework's classes whose samples they must give.

#include "playback/sampler/LowPassFilter.h"
#include "playback/sampler/SamplerReverb.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sampler
{
namespace
{
using Testing::countAllocations;

/** Noise in bursts with silence before and between them. */
juce::AudioBuffer<float> noiseInBursts(int numChannels, int numSamples, int burstLength, int gapLength)
{
    // Each cycle starts with its gap: with both lengths at 3000, frames 0 to 2999 are silent and
    // 3000 to 5999 are noise. A gap of 0 gives noise throughout.
    juce::AudioBuffer<float> noise(numChannels, numSamples);
    // A fixed seed, so every run compares the same noise.
    juce::Random random(42);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int frame = 0; frame < numSamples; ++frame)
            noise.setSample(channel, frame,
                            frame % (burstLength + gapLength) >= gapLength ? random.nextFloat() * 2.0f - 1.0f : 0.0f);

    return noise;
}

struct Setting
{
    double sampleRate;
    int numChannels;
    int blockSize;
};

// The block sizes include a single frame and lengths that do not divide the audio: four seconds at
// 48000 Hz end with a block of 192 frames instead of 333.
constexpr Setting settings[] {
    { 44100.0, 2, 128 }, { 48000.0, 2, 333 }, { 96000.0, 2, 1 },
    { 32000.0, 2, 100 }, { 44100.0, 1, 512 }, { 22050.0, 1, 64 },
};

juce::Reverb::Parameters changed(juce::Reverb::Parameters parameters, int step)
{
    // The remainders run in cycles of different length, so the values keep meeting in new
    // combinations. Step 100, for example, gives a room size of 0.3, no damping, a wet level of
    // 0.1, full width and a frozen tank.
    parameters.roomSize = 0.3f + 0.175f * static_cast<float>(step % 5);
    parameters.damping = 0.2f * static_cast<float>(step % 4);
    parameters.wetLevel = 0.1f * static_cast<float>(step % 3);
    parameters.dryLevel = 1.0f - parameters.wetLevel;
    parameters.width = step % 2 == 0 ? 1.0f : 0.4f;

    // Now and then the tank is held, and let go again.
    parameters.freezeMode = step % 3 == 1 ? 1.0f : 0.0f;
    return parameters;
}

struct ReverbComparison
{
    // Over all channels and frames; exactly 0 when the two outputs are equal.
    float largestDifference = 0.0f;
    // Blocks that qualify for skipping, judged from outside: the reverb called itself silent and
    // the input was all zero.
    int skippedBlocks = 0;
};

/** Both reverbs, block by block from where they are, changing their parameters now and then. */
ReverbComparison compareReverbs(juce::Reverb& theirs, SamplerReverb& ours, const Setting& setting,
                                juce::AudioBuffer<float> audio, bool changesParameters)
{
    // The audio came in by value and is processed in place, so the caller can use its own buffer
    // again for the next run.
    auto expected = audio;
    ReverbComparison comparison;
    int block = 0;

    for (int start = 0; start < audio.getNumSamples(); start += setting.blockSize, ++block)
    {
        // Changes fall on blocks 3, 100, 197 and so on. Of these, 100 freezes the tank and 197
        // lets it go.
        if (changesParameters && block % 97 == 3)
        {
            // Ours takes the values that the framework's reverb reports after the change, so both
            // hold the same ones.
            theirs.setParameters(changed(theirs.getParameters(), block));
            ours.setParameters(theirs.getParameters());
        }

        const auto length = std::min(setting.blockSize, audio.getNumSamples() - start);
        // Must be read before processing, which changes the state of the tank and overwrites the
        // input.
        comparison.skippedBlocks += ours.isSilent() && audio.getMagnitude(start, length) == 0.0f ? 1 : 0;

        if (setting.numChannels > 1)
        {
            theirs.processStereo(expected.getWritePointer(0, start), expected.getWritePointer(1, start), length);
            const auto allocations = countAllocations(
                [&] { ours.processStereo(audio.getWritePointer(0, start), audio.getWritePointer(1, start), length); });
            // Processing has to run without allocating, as it belongs on the audio thread. Only
            // our call is counted.
            EXPECT_EQ(allocations, 0u);
        }
        else
        {
            theirs.processMono(expected.getWritePointer(0, start), length);
            EXPECT_EQ(countAllocations([&] { ours.processMono(audio.getWritePointer(0, start), length); }), 0u);
        }
    }

    for (int channel = 0; channel < setting.numChannels; ++channel)
        for (int frame = 0; frame < audio.getNumSamples(); ++frame)
            comparison.largestDifference =
                std::max(comparison.largestDifference,
                         std::abs(audio.getSample(channel, frame) - expected.getSample(channel, frame)));

    return comparison;
}

/** Both reverbs new at the setting's rate. */
ReverbComparison compareNewReverbs(const Setting& setting, const juce::AudioBuffer<float>& audio,
                                   bool changesParameters, bool skipsSilence)
{
    juce::Reverb theirs;
    SamplerReverb ours;
    theirs.setSampleRate(setting.sampleRate);
    ours.setSampleRate(setting.sampleRate);
    // With skipping off, every block is computed in full, which tells an error in the reverb
    // itself from one in the skipping.
    ours.setSkipsSilence(skipsSilence);
    return compareReverbs(theirs, ours, setting, audio, changesParameters);
}

TEST(SamplerReverb, GivesTheFrameworksSamplesAndSkipsOnlyAnEmptyTank)
{
    for (const auto& setting : settings)
    {
        SCOPED_TRACE(testing::Message() << setting.sampleRate << " Hz, " << setting.numChannels
                                        << " channels, blocks of " << setting.blockSize);
        const auto seconds = static_cast<int>(setting.sampleRate);
        // One second of silence, half a second of noise, and again: noise runs from 1 to 1.5 s and
        // from 2.5 to 3 s, and the last second is silent.
        const auto noise = noiseInBursts(setting.numChannels, 4 * seconds, seconds / 2, seconds);

        for (const auto changesParameters : { false, true })
        {
            EXPECT_EQ(compareNewReverbs(setting, noise, changesParameters, false).largestDifference, 0.0f);

            const auto skipping = compareNewReverbs(setting, noise, changesParameters, true);
            EXPECT_EQ(skipping.largestDifference, 0.0f);

            // Until the first burst the tank is empty; after it, it never quite is. Gliding levels are never skipped.
            if (!changesParameters)
            {
                // The block in which the burst begins does not count, so some slack is needed. At
                // 44100 Hz with blocks of 128, 344 whole blocks, or 44032 frames, come before it.
                EXPECT_GE(skipping.skippedBlocks * setting.blockSize, seconds - 2 * setting.blockSize);
                // More than the first second would mean that a block counted as silent while the
                // tail of a burst was still in the tank.
                EXPECT_LE(skipping.skippedBlocks * setting.blockSize, seconds);
            }
        }
    }
}

TEST(SamplerReverb, KeepsAClicksTailThroughTheSilenceAfterIt)
{
    // A click leaves a few echoes circling in a tank that is otherwise empty, and its input is silent while they do.
    // The same two reverbs go on from rate to rate, each after a reset, and play the click twice at each.
    juce::Reverb theirs;
    // Declared outside the loop on purpose, so that anything left over from an earlier rate or
    // round shows up as a difference.
    SamplerReverb ours;

    for (const auto& setting : settings)
    {
        const auto seconds = static_cast<int>(setting.sampleRate);
        juce::AudioBuffer<float> click(setting.numChannels, seconds);
        click.clear();

        // Some whole blocks precede the click at every setting, and it falls inside a block. At
        // 44100 Hz it is frame 2212, which is 36 frames into the eighteenth block of 128.
        for (int channel = 0; channel < setting.numChannels; ++channel)
            click.setSample(channel, seconds / 20 + 7, 1.0f);

        theirs.setSampleRate(setting.sampleRate);
        ours.setSampleRate(setting.sampleRate);

        // The second round has to match as exactly as the first, and its leading silence must be
        // skippable again, which needs a complete reset.
        for (const auto* round : { "first", "after a reset" })
        {
            SCOPED_TRACE(testing::Message() << setting.sampleRate << " Hz, " << setting.numChannels
                                            << " channels, blocks of " << setting.blockSize << ", " << round);
            const auto comparison = compareReverbs(theirs, ours, setting, click, false);
            EXPECT_EQ(comparison.largestDifference, 0.0f);
            EXPECT_GT(comparison.skippedBlocks, 0) << "the silence before the click";

            theirs.reset();
            ours.reset();
        }
    }
}

TEST(SamplerReverb, FrozenItRingsForEverAndAResetEmptiesIt)
{
    SamplerReverb reverb;
    // Starting from the current parameters changes nothing but the freeze.
    auto parameters = reverb.getParameters();
    parameters.freezeMode = 1.0f;
    reverb.setParameters(parameters);

    auto audio = noiseInBursts(2, 44100, 4410, 4410);
    reverb.processStereo(audio.getWritePointer(0), audio.getWritePointer(1), audio.getNumSamples());

    EXPECT_FALSE(reverb.isSilent());
    reverb.reset();
    // Freeze mode is still on here, and the reset must empty the tank all the same.
    EXPECT_TRUE(reverb.isSilent());
}

TEST(LowPassFilter, GivesTheFrameworksLowPassSamples)
{
    for (const auto& setting : settings)
    {
        SCOPED_TRACE(testing::Message() << setting.sampleRate << " Hz, " << setting.numChannels << " channels");
        juce::dsp::StateVariableTPTFilter<float> theirs;
        LowPassFilter ours;
        theirs.prepare({ setting.sampleRate, 512, static_cast<juce::uint32>(setting.numChannels) });
        ours.prepare(setting.sampleRate, setting.numChannels);

        auto audio = noiseInBursts(setting.numChannels, static_cast<int>(setting.sampleRate), 3000, 3000);
        auto expected = audio;
        int block = 0;

        for (int start = 0; start < audio.getNumSamples(); start += setting.blockSize, ++block)
        {
            // The cutoff moves with every block, so the filter state is carried across each
            // change. Every seventh block asks for 20000 Hz, and the others run from 300 to 3300
            // Hz: block 1 gets 600 and block 11 gets 300. The limit matters at low rates, since
            // the framework's filter needs a cutoff below half the rate, which is 11025 Hz at
            // 22050.
            const auto cutoff =
                LowPassFilter::limitCutoff(block % 7 == 0 ? 20000.0f : 300.0f * static_cast<float>(block % 11 + 1),
                                           static_cast<float>(setting.sampleRate));
            theirs.setCutoffFrequency(cutoff);
            ours.setCutoffFrequency(cutoff);

            const auto length = std::min(setting.blockSize, audio.getNumSamples() - start);
            juce::AudioBuffer<float> theirBlock(expected.getArrayOfWritePointers(), setting.numChannels, start, length);
            juce::AudioBuffer<float> ourBlock(audio.getArrayOfWritePointers(), setting.numChannels, start, length);

            // The filter state is kept per channel, so going through the channels frame by frame
            // gives the same samples as one channel after the other.
            for (int frame = 0; frame < length; ++frame)
                for (int channel = 0; channel < setting.numChannels; ++channel)
                    theirBlock.setSample(channel, frame,
                                         theirs.processSample(channel, theirBlock.getSample(channel, frame)));

            // Has to come once per block, at the same frames where our process() ends.
            theirs.snapToZero();
            EXPECT_EQ(countAllocations([&] { ours.process(ourBlock, setting.numChannels); }), 0u);
        }

        // Stops at the first differing sample, as the filter's feedback would carry the difference
        // into those after it.
        for (int channel = 0; channel < setting.numChannels; ++channel)
            for (int frame = 0; frame < audio.getNumSamples(); ++frame)
                ASSERT_EQ(audio.getSample(channel, frame), expected.getSample(channel, frame))
                    << "channel " << channel << ", frame " << frame;

        // All 64 frames are noise, so the filter surely holds some state when it is asked.
        auto burst = noiseInBursts(setting.numChannels, 64, 64, 0);
        ours.process(burst, setting.numChannels);
        EXPECT_FALSE(ours.isAtRest());

        // A low-pass only decays towards zero, so a full second of silence is given for its state
        // to die out.
        juce::AudioBuffer<float> silence(setting.numChannels, static_cast<int>(setting.sampleRate));
        silence.clear();
        ours.process(silence, setting.numChannels);
        EXPECT_TRUE(ours.isAtRest());
    }
}
} // namespace
} // namespace Orvanta::Core::Sampler
