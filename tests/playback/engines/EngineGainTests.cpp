#include "playback/engines/EngineTest.h"

namespace Orvanta::Playback
{
namespace
{
constexpr double rampSeconds = 0.02;
constexpr float level = LevelPlugin::initialLevel;

/** A track that holds one note of the test instrument, at the sample rate of the test's parameter. The instrument
    sounds as a constant level, so every sample that comes out is that level times the track's gain. */
class EngineGain : public EngineTest, public testing::WithParamInterface<double>
{
protected:
    struct Change
    {
        double seconds;
        PlaybackEngine::ParamType type;
        float value;
    };

    using Channels = std::array<std::vector<float>, 2>;

    EngineGain()
    {
        transport.setSampleRate(rate);
        plugins.setPlaybackConfig(rate, maxBlockSize);
        manager->prepareToPlay(rate, maxBlockSize, audio.getNumChannels());
        engine.setInstrumentId(install(TestPlugin::instrument));
        engine.queueMidi(midiOf({ { 0, on(60) } }));
    }

    int sampleAt(double seconds) const { return juce::roundToInt(seconds * rate); }

    /** Renders until `seconds` in blocks of uneven lengths, making each change just before its sample. */
    Channels render(const std::vector<Change>& changes, double seconds)
    {
        constexpr std::array blockSizes { 128, 37, 300 };
        const auto end = sampleAt(seconds);
        Channels out;
        auto next = changes.begin();

        for (int done = 0, block = 0; done < end; ++block)
        {
            for (; next != changes.end() && sampleAt(next->seconds) == done; ++next)
                engine.setParameterValue(next->type, next->value);

            const auto until = next == changes.end() ? end : sampleAt(next->seconds);
            const auto numSamples =
                std::min(blockSizes[static_cast<std::size_t>(block) % blockSizes.size()], until - done);
            processBlock(numSamples);

            for (int channel = 0; channel < 2; ++channel)
            {
                const auto* samples = audio.getReadPointer(channel);
                out[static_cast<std::size_t>(channel)].insert(out[static_cast<std::size_t>(channel)].end(), samples,
                                                              samples + numSamples);
            }

            done += numSamples;
        }

        return out;
    }

    /** The level times the framework's linear ramp, which glides over 0.02 s to each new target from wherever it
        is. A muted track's target is silence, else the gain of its volume: 1 at first, `volumeGain` once a volume
        change has come. */
    std::vector<float> expectedLevels(const std::vector<Change>& changes, float volumeGain, int numSamples) const
    {
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain;
        gain.reset(rate, rampSeconds);
        gain.setCurrentAndTargetValue(1.0f);
        auto muted = false;
        auto gainOfVolume = 1.0f;
        auto next = changes.begin();
        std::vector<float> levels;

        for (int sample = 0; sample < numSamples; ++sample)
        {
            for (; next != changes.end() && sampleAt(next->seconds) == sample; ++next)
            {
                if (next->type == PlaybackEngine::ParamType::mute)
                    muted = next->value > 0.5f;
                else
                    gainOfVolume = volumeGain;

                gain.setTargetValue(muted ? 0.0f : gainOfVolume);
            }

            levels.push_back(level * gain.getNextValue());
        }

        return levels;
    }

    const double rate = GetParam();
    PlaybackEngine& engine = engineOf(master());
};

/** -1 when the two are the same, sample for sample. */
std::ptrdiff_t firstDifference(const std::vector<float>& heard, const std::vector<float>& expected)
{
    if (heard.size() != expected.size())
        return 0;

    const auto at = std::mismatch(heard.begin(), heard.end(), expected.begin()).first;
    return at == heard.end() ? -1 : at - heard.begin();
}

TEST_P(EngineGain, AMuteAndAVolumeStepGlideOverTwentyMillisecondsAsTheFrameworksGainDoes)
{
    constexpr float steppedVolume = -12.0f;
    processBlock(maxBlockSize);
    ASSERT_EQ(audio.getSample(0, maxBlockSize - 1), level);

    const std::vector<Change> changes {
        { 0.010, PlaybackEngine::ParamType::mute, 1.0f },
        { 0.050, PlaybackEngine::ParamType::mute, 0.0f },
        // Half way up, so that the gain turns back from where it is.
        { 0.060, PlaybackEngine::ParamType::mute, 1.0f },
        { 0.100, PlaybackEngine::ParamType::mute, 0.0f },
        { 0.150, PlaybackEngine::ParamType::volume, steppedVolume },
    };
    const auto heard = render(changes, 0.200);

    // Where the volume step has settled, which is 10^(dB/20).
    const auto volumeGain = heard[0].back() / level;
    ASSERT_NEAR(volumeGain, std::pow(10.0, steppedVolume / 20.0), 1e-6);

    const auto expected = expectedLevels(changes, volumeGain, static_cast<int>(heard[0].size()));

    for (const auto& channel : heard)
        if (const auto at = firstDifference(channel, expected); at >= 0)
            ADD_FAILURE() << "At " << at << " of " << channel.size() << " samples the track is at "
                          << channel[static_cast<std::size_t>(at)] << " and the ramp at "
                          << expected[static_cast<std::size_t>(at)];

    // Silence comes on the last sample of the mute's 0.02 s, and not before.
    const auto silent = static_cast<std::size_t>(sampleAt(0.010 + rampSeconds) - 1);
    EXPECT_GT(heard[0][silent - 1], 0.0f);
    EXPECT_EQ(heard[0][silent], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(SampleRates, EngineGain, testing::Values(44100.0, 96000.0));
} // namespace
} // namespace Orvanta::Playback
