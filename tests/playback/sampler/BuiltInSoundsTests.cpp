// Plays the fifty rendered banks through the sampler, and measures what comes out.

#include "playback/sampler/LowPassFilter.h"
#include "playback/sampler/SamplerPlayer.h"
#include "playback/sampler/SamplerReverb.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sampler
{
namespace
{
using namespace Orvanta::Testing;

// Loop points are frame numbers at this rate, which is also SamplerPlayer's default, so a frame
// played at its root key lasts 1 / 44100 s.
constexpr double fileRate = 44100.0;

// Each test gets its own library, and each play method its own player, so no voice or reverb tail
// carries over from one bank or note to the next.
class BuiltInSounds : public testing::Test
{
protected:
    std::vector<BankDescription> banks() const
    {
        std::vector<BankDescription> all;

        for (const auto& instrument : library.getInstruments())
            all.push_back(*library.findBank(instrument.id));

        return all;
    }

    Recording playDry(const BankDescription& bank, int midiNote, double seconds)
    {
        // The press is only queued, and record() delivers it with its first block, so time 0 of
        // the recording is the start of the note.
        SamplerPlayer player(library);
        player.loadDry(bank.id);
        player.press({ midiNote });
        return player.record(seconds);
    }

    /** A four-note chord with the reverb that a track starts with: 0.36 of the bank's own. */
    Recording playChord(const BankDescription& bank)
    {
        SamplerPlayer player(library);
        player.load(bank.id);
        player.sampler.setReverbAmount(36.0f * bank.reverb.wetLevel);
        // Rendered and thrown away, so that the change of reverb level has run out before the
        // notes start.
        player.record(0.02);
        player.press({ 48, 60, 64, 67 }, 100);
        return player.record(2.0);
    }

    /** The chord of playChord(), without reverb, held for a second and then let go. */
    Recording playChordDry(const BankDescription& bank)
    {
        SamplerPlayer player(library);
        player.loadDry(bank.id);
        player.press({ 48, 60, 64, 67 }, 100);
        auto recording = player.record(1.0);

        // The four releases are queued together and take effect at the first frame of the tail.
        for (const auto note : { 48, 60, 64, 67 })
            player.release(note);

        const auto tail = player.record(2.0);
        // Read before setSize(), which changes the sample count. The tail is copied in from this
        // frame on.
        const auto held = recording.audio.getNumSamples();
        // The last argument keeps the existing content; without it the held second would be lost.
        // The result is 44100 + 88200 = 132300 frames.
        recording.audio.setSize(2, held + tail.audio.getNumSamples(), true);

        for (int channel = 0; channel < 2; ++channel)
            recording.audio.copyFrom(channel, held, tail.audio, channel, 0, tail.audio.getNumSamples());

        return recording;
    }

    // Must stay declared above the library, since members are initialised in that order and the
    // library is built from this folder.
    const juce::File soundsFolder { ORVANTA_SOUNDS_FOLDER };
    SoundLibrary library { soundsFolder };
};

double loudestMoment(const Recording& recording)
{
    // The floor of gainToDecibels, so silence gives this same value.
    auto loudest = -100.0;

    // Windows of 0.4 s start every 0.1 s, and the last runs from 1.6 to 2.0 s, the end of
    // playChord(). Slow and plucked sounds are thus each judged where they are loudest.
    for (int tenth = 0; tenth <= 16; ++tenth)
        loudest = std::max(loudest, recording.level(0.1 * tenth, 0.1 * tenth + 0.4));

    return loudest;
}

/** A click is a sudden change of slope. */
float sharpestBend(std::span<const float> values)
{
    auto sharpest = 0.0f;

    // The second difference is 0 on a straight ramp such as 0.1, 0.2, 0.3, and 0.5 on the jump 0,
    // 0, 0.5. Fewer than three values give 0.
    for (size_t frame = 2; frame < values.size(); ++frame)
        sharpest = std::max(sharpest, std::abs(values[frame] - 2.0f * values[frame - 1] + values[frame - 2]));

    return sharpest;
}

TEST_F(BuiltInSounds, EverySampleIsThereAndEitherLoopsOrDiesAway)
{
    int sampleCount = 0;
    juce::int64 bytes = 0;

    for (const auto& bank : banks())
    {
        const auto loaded = library.readSoundBank(bank.id);

        for (const auto& description : bank.samples)
        {
            const auto* sample = loaded->findSample(description.key);
            // An assertion rather than an expectation, because the lines below dereference the
            // sample.
            ASSERT_NE(sample, nullptr) << description.fileName;

            const auto peak = sample->audio.getMagnitude(0, sample->length);
            EXPECT_TRUE(peak > 0.02f && peak < 0.99f) << description.fileName << " peaks at " << peak;

            // A loop must reach the loaded sample with its end unchanged. A sample without one
            // must end near silence, or it would stop with a click: with a peak of 0.5, its last
            // 16 frames must stay below 0.001.
            if (description.loop)
                EXPECT_TRUE(sample->loop && sample->loop->loopEnd == description.loop->loopEnd) << description.fileName;
            else
                EXPECT_LT(sample->audio.getMagnitude(sample->length - 16, 16), 0.002f * peak) << description.fileName;

            ++sampleCount;
            bytes += soundsFolder.getChildFile(bank.folder).getChildFile(description.fileName).getSize();
        }
    }

    // An exact total over all banks, so it has to change whenever a sample is added or removed.
    EXPECT_EQ(sampleCount, 1172);
    EXPECT_LT(bytes, 300'000'000);
}

TEST_F(BuiltInSounds, AreInTuneAtLowMiddleAndHighKeys)
{
    for (const auto& bank : banks())
    {
        for (const auto midiNote : { 36, 47, 60, 69, 76, 84 })
        {
            // Equal temperament from A at key 69: key 60 gives 261.6 Hz and key 36 gives 65.4 Hz.
            const auto hz = 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
            // Measuring from 0.06 s leaves out the attack, where the wave does not repeat yet.
            const auto pitch = playDry(bank, midiNote, 1.2).pitchNear(hz, 0.06, 1.2);

            EXPECT_NEAR(pitch.cents, 0.0, 15.0) << bank.name << " at " << midiNote;
            // pitchNear() returns a best lag even for noise, so the cents mean something only when
            // the wave really repeats.
            EXPECT_GT(pitch.periodicity, 0.6) << bank.name << " at " << midiNote;
        }
    }
}

TEST_F(BuiltInSounds, AChordHasAHealthyPeakAndMuchTheSameLoudnessInEveryBank)
{
    // The map sorts by loudness, so its first and last entries are the extremes. Banks of equal
    // loudness share one entry, which leaves the spread unchanged.
    std::map<double, juce::String> namesByLoudness;

    for (const auto& bank : banks())
    {
        const auto chord = playChord(bank);
        const auto peak = juce::Decibels::gainToDecibels(chord.peak());

        EXPECT_TRUE(peak > -18.0f && peak < -3.0f) << bank.name << " peaks at " << peak;
        namesByLoudness.emplace(loudestMoment(chord), bank.name);
    }

    const auto& [softest, softestName] = *namesByLoudness.begin();
    const auto& [loudest, loudestName] = *namesByLoudness.rbegin();
    EXPECT_LT(loudest - softest, 6.0) << loudestName << " against " << softestName;
}

TEST_F(BuiltInSounds, LoopsCloseWithoutAClickOrAJumpInLevel)
{
    // About nine frames on either side of the seam.
    constexpr double nearSeam = 0.0002;
    constexpr double moment = 0.2;
    constexpr float inaudibleBend = 0.0003f; // One frame, at -70 dBFS.
    int loopsHeard = 0;

    for (const auto& bank : banks())
    {
        for (const auto& sample : bank.samples)
        {
            if (!sample.loop)
                continue;

            // A semitone down, so that the voice passes the seam between two frames.
            const auto secondsPerFrame = std::pow(2.0, 1.0 / 12.0) / fileRate;
            // A semitone down stretches time by 1.0595, so a loop start at frame 44100 is heard at
            // 1.0595 s.
            const auto start = sample.loop->loopStart * secondsPerFrame;
            const auto seam = sample.loop->loopEnd * secondsPerFrame;
            const auto played = playDry(bank, sample.rootNote - 1, seam + moment);

            // Bright sounds bend sharply everywhere, so the limit at the seam is scaled from the
            // bend around the loop start. A usual bend of 0.01 allows 0.0203.
            const auto usualBend = sharpestBend(played.between(start - moment, start + moment));
            EXPECT_LT(sharpestBend(played.between(seam - nearSeam, seam + nearSeam)), 2.0f * usualBend + inaudibleBend)
                << sample.fileName;

            // The same sound follows the seam as followed the start, so the same level must lead up to both.
            EXPECT_NEAR(played.level(seam - moment, seam), played.level(start - moment, start), 2.0) << sample.fileName;
            // A wider look, for a loop that fades or swells on its way to the end.
            EXPECT_NEAR(played.level(seam - 0.5, seam + moment), played.level(start, seam), 4.0) << sample.fileName;
            ++loopsHeard;
        }
    }

    // Without this the test would pass if no sample had a loop.
    EXPECT_GT(loopsHeard, 0);
}

/** The sampler's reverb and filter take what the framework's classes give, on the instruments' own sounds. */
TEST_F(BuiltInSounds, TheSamplersReverbAndFilterGiveTheFrameworksSamplesOnEveryGroup)
{
    for (int group = 0; group < static_cast<int>(library.getGroupNames().size()); ++group)
    {
        const auto& bank = *library.findBank(library.getGroup(group).front().id);
        SCOPED_TRACE(bank.name);
        const auto dry = playChordDry(bank);

        juce::Reverb theirReverb;
        SamplerReverb ourReverb;
        juce::dsp::StateVariableTPTFilter<float> theirFilter;
        LowPassFilter ourFilter;
        theirReverb.setSampleRate(fileRate);
        ourReverb.setSampleRate(fileRate);
        theirReverb.setParameters(bank.reverb);
        ourReverb.setParameters(bank.reverb);
        theirFilter.prepare({ fileRate, SamplerPlayer::blockSize, 2 });
        ourFilter.prepare(fileRate, 2);
        theirFilter.setCutoffFrequency(3000.0f);
        ourFilter.setCutoffFrequency(3000.0f);

        // Copies of one input, each processed in place, so any difference comes from the effects
        // alone.
        auto theirs = dry.audio;
        auto ours = dry.audio;

        for (int start = 0; start < theirs.getNumSamples(); start += SamplerPlayer::blockSize)
        {
            // The last block is shorter: 132300 frames are 1033 blocks of 128 and one of 76.
            const auto length = std::min(SamplerPlayer::blockSize, theirs.getNumSamples() - start);
            theirReverb.processStereo(theirs.getWritePointer(0, start), theirs.getWritePointer(1, start), length);
            ourReverb.processStereo(ours.getWritePointer(0, start), ours.getWritePointer(1, start), length);

            // These refer to the memory of the whole buffers, so the filter works on what the
            // reverb has just written there.
            juce::AudioBuffer<float> theirBlock(theirs.getArrayOfWritePointers(), 2, start, length);
            juce::AudioBuffer<float> ourBlock(ours.getArrayOfWritePointers(), 2, start, length);

            for (int frame = 0; frame < length; ++frame)
                for (int channel = 0; channel < 2; ++channel)
                    theirBlock.setSample(channel, frame,
                                         theirFilter.processSample(channel, theirBlock.getSample(channel, frame)));

            // The framework's process() does this after each block, but processSample() does not.
            // It drops tiny filter states, which an exact comparison would notice.
            theirFilter.snapToZero();
            ourFilter.process(ourBlock, 2);
        }

        // Two silent outputs would be equal whatever the effects did.
        ASSERT_GT(dry.peak(), 0.01f);

        for (int channel = 0; channel < 2; ++channel)
            for (int frame = 0; frame < theirs.getNumSamples(); ++frame)
                ASSERT_EQ(ours.getSample(channel, frame), theirs.getSample(channel, frame))
                    << "channel " << channel << ", frame " << frame;
    }
}
} // namespace
} // namespace Orvanta::Core::Sampler
