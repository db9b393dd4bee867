/*
 * Renders the metronome into silent buffers and measures the clicks by comparison, peak level and
 * zero crossings. One test drives it with block records from a real transport; the others hand it
 * a made-up record with a beat on the first sample, through renderClick. That helper prepares the
 * metronome anew for each click, so one metronome can serve several sample rates and volumes in
 * turn.
 */
#include "playback/transport/Metronome.h"

#include "support/AllocationCounter.h"

#include <gmock/gmock.h>

namespace Orvanta::Playback
{
namespace
{
using Mode = Metronome::Mode;

juce::AudioBuffer<float> silence(int numSamples)
{
    juce::AudioBuffer<float> buffer(2, numSamples);
    buffer.clear();
    return buffer;
}

/** The accent click on a beat at the first sample. */
juce::AudioBuffer<float> renderClick(Metronome& metronome, double sampleRate, Transport::BlockRecord block,
                                     bool recording = false)
{
    // Long enough for the pitch test, which reads up to 50 ms: 4800 samples at 96 kHz.
    auto buffer = silence(8192);
    block.beatTick = Transport::BeatTick {};
    metronome.prepareToPlay(sampleRate);
    metronome.processBlock(buffer, buffer.getNumSamples(), block, recording);
    return buffer;
}

float peakOf(const juce::AudioBuffer<float>& buffer)
{
    return buffer.getMagnitude(0, buffer.getNumSamples());
}
} // namespace

TEST(Metronome, ClicksOnEveryBeatAcrossBlocksWithoutAllocating)
{
    // At 120 BPM and 44.1 kHz a beat lasts half a second, 22050 samples or 45 blocks of 490. Beats
    // therefore fall near block borders, and each click runs on through several blocks.
    constexpr int beat = 22050, blockSize = 490, clickLength = 2756;
    Transport transport(Transport::Clock::own);
    Metronome metronome;
    auto output = silence(5 * beat);

    transport.setSampleRate(44100.0);
    transport.setBpm(120.0f);
    transport.start();
    transport.processPendingCommands();
    metronome.setMode(Mode::always);
    const auto accent = renderClick(metronome, 44100.0, { .isPlaying = true });

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // Refers to a section of the output instead of copying it, so the blocks land side by side
        // in one long recording.
        juce::AudioBuffer<float> buffer(output.getArrayOfWritePointers(), 2, start, blockSize);
        const auto record = transport.processBlock({}, blockSize);
        ASSERT_EQ(Testing::countAllocations([&] { metronome.processBlock(buffer, blockSize, record, false); }), 0u);
    }

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int index = 0; index < 5; ++index)
        {
            // The transport starts two samples early.
            const auto start = index * beat + 2;
            const auto* click = output.getReadPointer(channel, start);

            EXPECT_EQ(std::equal(click, click + clickLength, accent.getReadPointer(0)), index % 4 == 0) << index;
            EXPECT_NEAR(output.getMagnitude(channel, start, 100), index % 4 == 0 ? 0.5f : 0.35f, 0.01f) << index;
            // The 2 makes up for the early start: the last range begins at 88202 + 2756 and ends
            // exactly at the buffer's 110250 samples.
            EXPECT_EQ(output.getMagnitude(channel, start + clickLength, beat - clickLength - 2), 0.0f) << index;
        }
    }
}

TEST(Metronome, TheModeDecidesWhenItClicks)
{
    // The three flags say whether a click is expected during a count-in, in plain playback and
    // while recording. Choice 7 gives the mode that clicks in the count-in alone.
    const struct
    {
        Mode mode;
        bool countingIn, playing, recording;
    } cases[] { { Mode::off, false, false, false },
                { Metronome::modeForChoice(0), true, true, true },
                { Metronome::modeForChoice(1), true, false, true },
                { Metronome::modeForChoice(7), true, false, false } };

    for (const auto& [mode, countingIn, playing, recording] : cases)
    {
        Metronome metronome;
        metronome.setMode(mode);
        const auto clicks = [&](const Transport::BlockRecord& block, bool isRecording)
        { return peakOf(renderClick(metronome, 44100.0, block, isRecording)) > 0.0f; };

        // A beat in the record is not enough: with neither playback nor count-in there is silence.
        EXPECT_FALSE(clicks({}, false));
        EXPECT_EQ(clicks({ .isPlaying = true, .countInActive = true }, false), countingIn);
        EXPECT_EQ(clicks({ .isPlaying = true }, false), playing);
        EXPECT_EQ(clicks({ .isPlaying = true }, true), recording);
    }
}

TEST(Metronome, KeepsItsPitchAtEveryRateAndFollowsTheVolume)
{
    Metronome metronome;
    metronome.setMode(Mode::always);

    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        const auto click = renderClick(metronome, rate, { .isPlaying = true });
        // Counts upward zero crossings, one per cycle. Where the window cuts the wave can add or
        // lose one, hence the tolerance.
        int cycles = 0;

        // From 25 to 50 ms, when the overtones have died away: 44 cycles of 1760 Hz.
        for (auto i = static_cast<int>(0.025 * rate); i < 0.05 * rate; ++i)
            cycles += click.getSample(0, i) < 0.0f && click.getSample(0, i + 1) >= 0.0f ? 1 : 0;

        EXPECT_NEAR(cycles, 44, 1) << rate;
    }

    metronome.setVolume(6.0f);
    // The volume is in decibels: 6 dB is a factor of 1.995 on the accent's peak of 0.5. At -60 dB
    // the output is exactly zero, not merely a thousandth.
    EXPECT_NEAR(peakOf(renderClick(metronome, 44100.0, { .isPlaying = true })), 0.5f * 1.995f, 0.001f);
    metronome.setVolume(-60.0f);
    EXPECT_EQ(peakOf(renderClick(metronome, 44100.0, { .isPlaying = true })), 0.0f);
}
} // namespace Orvanta::Playback
