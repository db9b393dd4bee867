/*
 * Renders notes through a synthesiser filled from tiny banks on disk and compares single frames
 * with values worked out beforehand. A test first writes its samples, then calls build, which
 * reads the bank through a new library and hands its sounds to the synthesiser. After that
 * playAlone cuts whatever still sounds, starts one note and renders a block. Ramps and constant
 * samples let pitch, loop position and gain be read straight from the output.
 */
#include "playback/sampler/OrvantaSynthesiser.h"
#include "playback/sampler/TinyBank.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sampler
{
namespace
{
using namespace Orvanta::Testing;

/** Each frame holds its own number, so that the output tells which frame was read. */
float ramp(int, int frame)
{
    return static_cast<float>(frame);
}

float one(int, int)
{
    return 1.0f;
}

class SamplerVoice : public testing::Test
{
protected:
    // The samples must be on disk before this call, because the bank is read here. Banks that
    // share an id share a folder, so a bank with other settings finds files written earlier.
    void build(const TinyBank& bank, double sampleRate = 44100.0)
    {
        library = makeLibrary({ bank });
        library->buildSounds(bank.id, library->readSoundBank(bank.id), synth);
        synth.setCurrentPlaybackSampleRate(sampleRate);
    }

    juce::AudioBuffer<float> render(int frames, int channels = 1)
    {
        juce::AudioBuffer<float> out(channels, frames);
        // A new AudioBuffer holds undefined content, and voices add to what is there.
        out.clear();
        synth.renderNextBlock(out, {}, 0, frames);
        return out;
    }

    juce::AudioBuffer<float> playAlone(int midiNote, int frames, float velocity = 1.0f, int channels = 1)
    {
        // Channel 0 means every channel, and false cuts the voices without a release, so no
        // earlier note mixes into the block.
        synth.allNotesOff(0, false);
        synth.noteOn(1, midiNote, velocity);
        return render(frames, channels);
    }

    // A multiset counts two voices on the same key twice. A released voice still counts until its
    // fade has ended.
    std::multiset<int> soundingNotes() const
    {
        std::multiset<int> notes;

        for (int voice = 0; voice < synth.getNumVoices(); ++voice)
            if (synth.getVoice(voice)->isVoiceActive())
                notes.insert(synth.getVoice(voice)->getCurrentlyPlayingNote());

        return notes;
    }

    std::unique_ptr<SoundLibrary> library;
    OrvantaSynthesiser synth;
};

TEST_F(SamplerVoice, EveryKeyPlaysTheNearestSampleAtItsOwnPitch)
{
    const TinyBank bank { .octaveRange = "[-1, 0]" };
    // The names count C-1 as MIDI note 12, which makes C3 note 60 and A3 note 69.
    const std::map<int, const char*> keysByRoot { { 12, "C-1" }, { 15, "D#-1" }, { 18, "F#-1" }, { 21, "A-1" },
                                                  { 24, "C0" },  { 27, "D#0" },  { 30, "F#0" },  { 33, "A0" } };

    // The first output frame names the sample that was chosen, and the step to the second frame
    // gives the playback speed.
    for (const auto& entry : keysByRoot)
        bank.write(entry.second, 1000, [&](int, int frame) { return static_cast<float>(entry.first + frame); });

    build(bank);

    for (int note = 0; note < 128; ++note)
    {
        // Rounds to the nearest multiple of three: 13 gives 12 and 14 gives 15. Keys beyond the
        // outermost samples use those, so note 127 plays root 33 about 228 times as fast.
        const auto root = std::clamp((note + 1) / 3 * 3, 12, 33);
        const auto out = playAlone(note, 2);
        EXPECT_EQ(out.getSample(0, 0), static_cast<float>(root)) << note;
        EXPECT_NEAR(out.getSample(0, 1) - out.getSample(0, 0), std::pow(2.0, (note - root) / 12.0), 1.0e-3) << note;
    }
}

TEST_F(SamplerVoice, ScalesByVelocityAndGainAndAveragesIntoOneChannel)
{
    const TinyBank bank { .gain = 3.0 };
    bank.write(
        "C3", 10, [](int channel, int) { return channel == 0 ? 0.2f : 0.6f; }, 2);
    bank.write("A3", 10, one);
    build(bank);

    // The left channel is 0.2 * 0.5 * 3 = 0.3. In mono the channels average to 0.4, which gives
    // 0.6. A mono sample reaches both channels of a stereo block.
    const auto stereo = playAlone(60, 1, 0.5f, 2);
    EXPECT_FLOAT_EQ(stereo.getSample(0, 0), 0.3f);
    EXPECT_FLOAT_EQ(stereo.getSample(1, 0), 0.9f);
    EXPECT_FLOAT_EQ(playAlone(60, 1, 0.5f, 1).getSample(0, 0), 0.6f);
    EXPECT_FLOAT_EQ(playAlone(69, 1, 1.0f, 2).getSample(1, 0), 3.0f);
}

TEST_F(SamplerVoice, GoesRoundItsLoop)
{
    // In the first case one turn is 4000 frames: position 8999 reads 4999 and 9000 reads 1000.
    // Only the first pass reads frame 5000 itself. The second loop is cut at the sample's 6000
    // frames.
    const struct
    {
        const char* loopPoints;
        std::map<int, float> framesByPosition;
    } cases[] {
        { "[[1000, 5000, 0]]", { { 5000, 5000 }, { 5001, 1001 }, { 8999, 4999 }, { 9000, 1000 } } },
        { "[[1000, 9999, 0]]", { { 5999, 5999 }, { 6001, 1001 }, { 11000, 1000 } } }, // ends past the sample
        { "[[3000, 2000, 0]]", { { 2500, 2500 }, { 3999, 3999 }, { 4000, 3000 } } },  // ends before it starts
    };

    TinyBank().write("C3", 6000, ramp);

    for (const auto& [loopPoints, framesByPosition] : cases)
    {
        build({ .loopPoints = loopPoints });
        const auto out = playAlone(60, 12000);

        for (const auto& [position, frame] : framesByPosition)
            EXPECT_EQ(out.getSample(0, position), frame) << loopPoints << " at " << position;
    }
}

TEST_F(SamplerVoice, PlaysOnceThroughWithoutAUsableLoop)
{
    TinyBank().write("D#3", 100, ramp);

    // The loop at 10 to 20 belongs to the sample before D#3, so the empty string leaves D#3 with
    // no entry of its own.
    for (const std::string loop : { "", ", [50, 50, 10]", ", [100, 200, 10]", ", [500, 900, 10]", ", [90, 10, 10]",
                                    ", [-1, -1, -1]", ", [20, -5, 10]" })
    {
        build({ .loopPoints = "[[10, 20, 0]" + loop + "]" });
        const auto out = playAlone(63, 1000);

        for (int frame = 0; frame < 1000; ++frame)
            ASSERT_EQ(out.getSample(0, frame), frame < 100 ? ramp(0, frame) : 0.0f) << loop;

        // The voice must free itself at the end of the sample, with no note-off.
        EXPECT_TRUE(soundingNotes().empty()) << loop;
    }
}

TEST_F(SamplerVoice, TheCrossfadeIsWrittenOnceHoweverOftenTheBankIsBuilt)
{
    // The fade mixes in the frame 4000 earlier. At 4950 mode 1 gives 0.5 * (950 + 4950) = 2950; a
    // second fade over the first would give 1950.
    const struct
    {
        int mode;
        float at4901, at4950;
    } cases[] {
        { 1, 0.01f * 901 + 0.99f * 4901, 0.5f * (950 + 4950) },
        { 2, 0.1f * 901 + std::sqrt(0.99f) * 4901, std::sqrt(0.5f) * (950 + 4950) },
    };

    // Both channels hold the same ramp, so the mono average is right only if both are faded.
    TinyBank().write("C3", 6000, ramp, 2);

    for (const auto& [mode, at4901, at4950] : cases)
    {
        build({ .loopPoints = "[[1000, 5000, 100]]", .crossfadeMode = mode });
        // The library returns the bank it has cached, so the second build works on the same
        // samples.
        library->buildSounds(41, library->readSoundBank(41), synth);
        const auto out = playAlone(60, 5001);

        EXPECT_EQ(out.getSample(0, 4900), 4900.0f);
        EXPECT_NEAR(out.getSample(0, 4901), at4901, 0.01f);
        EXPECT_NEAR(out.getSample(0, 4950), at4950, 0.01f);
        EXPECT_EQ(out.getSample(0, 5000), 1000.0f);
    }
}

TEST_F(SamplerVoice, ACrossfadeReachesNoFurtherBackThanTheSample)
{
    TinyBank().write("C3", 100, ramp);
    // Only four frames lie before the loop start, so the fade covers frames 46 to 49 instead of
    // 1000. Frame 48 is halfway and mixes with frame 2.
    build({ .loopPoints = "[[4, 50, 1000]]" });
    const auto out = playAlone(60, 51);

    EXPECT_EQ(out.getSample(0, 46), 46.0f);
    EXPECT_EQ(out.getSample(0, 48), 0.5f * (2 + 48));
}

TEST_F(SamplerVoice, AttackAndReleaseTakeTheirTimeAtAnyOutputRate)
{
    const TinyBank bank { .attack = 0.1, .release = 0.2 };
    bank.write("C3", 44100, one);

    for (const auto rate : { 44100, 96000 })
    {
        build(bank, rate);
        EXPECT_NEAR(playAlone(60, rate / 5).getSample(0, rate / 20), 0.5f, 0.01f) << rate;

        // Release halves the level after 0.1 s and ends at 0.2 s. The one-second sample is still
        // far from its end, so the silence comes from the envelope.
        synth.noteOff(1, 60, 0.0f, true);
        EXPECT_NEAR(render(rate / 4).getSample(0, rate / 10), 0.5f, 0.01f) << rate;
        EXPECT_TRUE(soundingNotes().empty()) << rate;
    }
}

TEST_F(SamplerVoice, ANoteStruckAgainFadesInHalfItsReleaseTime)
{
    const TinyBank bank { .release = 0.2 };
    bank.write("C3", 44100, one);
    build(bank);

    playAlone(60, 100);
    synth.noteOn(1, 60, 1.0f);

    // After 0.05 s the old voice is at 0.5 and the new one at 1, so the old one fades in 0.1 s. It
    // is gone before frame 4500.
    EXPECT_NEAR(render(4500).getSample(0, 2205), 1.5f, 0.01f);
    EXPECT_EQ(soundingNotes().count(60), 1u);
}

TEST_F(SamplerVoice, WithAllVoicesBusyAReleasedNoteGoesFirstAndTheOuterNotesLast)
{
    const TinyBank bank { .notes = R"(["C"])" };
    bank.write("C3", 100, one);
    build(bank);

    synth.noteOn(1, 10, 1.0f);
    synth.noteOn(1, 120, 1.0f);

    for (int note = 30; note < 100; ++note)
        synth.noteOn(1, note, 1.0f);

    // Nothing is rendered in this test, so no sample runs out and the released note still holds
    // its voice.
    synth.noteOff(1, 50, 0.0f, true);
    auto expected = soundingNotes();
    ASSERT_EQ(expected.size(), 72u);

    // Note 100 takes the voice of released note 50. Note 101 then takes 30, the oldest one left
    // apart from 10 and 120, which are older but are the lowest and highest.
    for (const auto& [played, stolen] : { std::pair(100, 50), std::pair(101, 30) })
    {
        synth.noteOn(1, played, 1.0f);
        expected.insert(played);
        expected.erase(stolen);
        EXPECT_EQ(soundingNotes(), expected);
    }
}
} // namespace
} // namespace Orvanta::Core::Sampler
