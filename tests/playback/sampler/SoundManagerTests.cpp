/*
 * Plays keys through the complete sampler and measures pitch, level and silence after the
 * envelope, filter, echo, reverb and power gain. Many expected levels start at dryLevelOfSine and
 * add the decibels of the stage under test, so a change of headroom shifts them together. Samples
 * arrive through the library's loader, so tests that depend on timing hold it with LoaderPause and
 * wait for it with waitForLoader. Later tests compare two renderings frame by frame, where a
 * tolerance would hide a skipped stage or a late change.
 */
#include "playback/sampler/SoundManager.h"

#include "playback/sampler/SamplerPlayer.h"
#include "playback/sampler/TinyBank.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sampler
{
namespace
{
using namespace Orvanta::Testing;

/** A sine at full scale, through a dry reverb (which doubles) and the 12 dB of headroom. */
constexpr double dryLevelOfSine = -3.01 + 6.02 - 12.0;

// The sine lasts one second and lies on A3, so key 69 plays it unshifted. Any other sample of the
// bank must be written before this call.
std::unique_ptr<SoundLibrary> makeSineLibrary(const TinyBank& bank = {})
{
    bank.writeSine("A3", 440.0);
    return makeLibrary({ bank });
}

TEST(SoundManager, ReadsTheBankIndexFromAnInstrumentIdWithoutThrowing)
{
    // Digits are read up to the first other character, after optional spaces and a sign. A number
    // too large for an int gives 0 and is not clamped. The library treats index 0 as out of range
    // and reads its default bank.
    const std::pair<const char*, int> cases[] {
        { "ORVANTA3-INTERNAL-41", 41 }, { "ORVANTA3-INTERNAL-7x", 7 },     { "ORVANTA3-INTERNAL- -3", -3 },
        { "ORVANTA3-INTERNAL-", 0 },    { "ORVANTA3-INTERNAL-x", 0 },      { "ORVANTA3-INTERNAL-99999999999", 0 },
        { "xORVANTA3-INTERNAL-x", 0 },  { "VST3-Some Synthesiser-41", 0 }, { "", 0 },
    };

    for (const auto& [id, index] : cases)
        EXPECT_EQ(SoundManager::getInternalInstrumentIndex(id), index) << id;

    EXPECT_EQ(SoundManager::makeInternalInstrumentId(41), "ORVANTA3-INTERNAL-41");
    // The marker is found anywhere in the id, not only at its start.
    EXPECT_TRUE(SoundManager::isInternalInstrumentId("xORVANTA3-INTERNAL-"));
    EXPECT_FALSE(SoundManager::isInternalInstrumentId("41"));
}

TEST(SoundManager, PlaysConcertPitchAtEveryRateInMonoAndStereo)
{
    const TinyBank bank;
    bank.writeSine("A3", 440.0, 48000.0);
    const auto library = makeLibrary({ bank });

    // The file is at 48000 Hz, so the other rates need resampling. Level and pitch are measured
    // from 0.1 s on, clear of the note's start.
    for (const auto& [rate, channels] : { std::pair(44100, 2), { 48000, 2 }, { 96000, 2 }, { 32000, 1 } })
    {
        SamplerPlayer player(*library, rate, channels);
        player.loadDry(41);
        player.press({ 69 });
        const auto note = player.record(0.3);

        EXPECT_NEAR(note.pitchNear(440.0, 0.1, 0.3).cents, 0.0, 0.5) << rate;
        EXPECT_NEAR(note.level(0.1, 0.3), dryLevelOfSine, 0.05) << rate;
    }
}

TEST(SoundManager, FollowsAChangeOfRateAfterLoading)
{
    const auto library = makeSineLibrary();
    SamplerPlayer player(*library, 44100.0);
    player.loadDry(41);

    // The bank is not loaded again, so the sounds already built must follow the new rate. A 440 Hz
    // cycle now takes about 200.5 frames, which at 44100 frames to the second reads as 220 Hz.
    player.sampler.prepareToPlay(88200.0, SamplerPlayer::blockSize, 2);
    player.press({ 69 });

    // The player still counts 44100 frames to the second.
    EXPECT_NEAR(player.record(0.3).pitchNear(220.0, 0.1, 0.3).cents, 0.0, 0.5);
}

TEST(SoundManager, IsSilentWhileLoadingButHasTheBanksSettingsAtOnce)
{
    const auto library =
        makeSineLibrary({ .attack = 0.03, .release = 0.75, .reverb = R"({ "roomSize": 0.9, "dryLevel": 1 })" });
    SamplerPlayer player(*library);
    player.load(41);
    player.press({ 69 });
    player.record(0.1);
    // This differs from the bank's 0.03, so the check below shows that loading puts the bank's own
    // value back.
    player.sampler.setAttack(1.0f);

    {
        const LoaderPause pause(*library);
        // Index 1000 is out of range and falls back to bank 41. Its settings must be there while
        // its samples still wait behind the pause.
        player.sampler.loadSelectedSoundSamples(1000);

        EXPECT_FLOAT_EQ(player.sampler.getEnvelope().attack, 0.03f);
        EXPECT_FLOAT_EQ(player.sampler.getEnvelope().release, 0.75f);
        EXPECT_FLOAT_EQ(player.sampler.getReverbParameters().roomSize, 0.9f);

        // Leaves the note that was sounding 10 ms to fade before silence is measured.
        player.record(0.01);
        player.press({ 69 });
        EXPECT_LT(player.record(0.1).peak(), 1.0e-6f);

        // A change made while loading must survive the arrival of the samples. Half the sustain
        // level is 20 * log10(0.5) = -6.02 dB, as measured below.
        player.sampler.setSustain(0.5f);
    }

    waitForLoader(*library);
    player.press({ 69 });
    EXPECT_NEAR(player.record(0.4).level(0.2, 0.4), dryLevelOfSine - 6.02, 0.05);
}

TEST(SoundManager, TheLastOfSeveralLoadsStaysAndAnAbsentBankIsSilent)
{
    const auto library = makeSineLibrary();
    SamplerPlayer player(*library);

    // Bank 15 is not in the catalogue. Whichever load comes first, only the second may decide
    // whether the key sounds.
    for (const auto& [first, last] : { std::pair(41, 15), std::pair(15, 41) })
    {
        // The second load follows without a wait, so the first may still be under way.
        player.sampler.loadSelectedSoundSamples(first);
        player.load(last);
        player.press({ 69 });
        EXPECT_EQ(player.record(0.1).peak() > 0.0f, last == 41);
    }
}

TEST(SoundManager, ALoadNeverCallsBackIntoADestroyedSampler)
{
    const auto library = makeSineLibrary();
    bool wasCalled = false;

    {
        const LoaderPause pause(*library);
        // The temporary sampler is destroyed at the end of this statement, while the pause still
        // holds back its load.
        SoundManager(*library).loadSelectedSoundSamples(41, [&] { wasCalled = true; });
    }

    // Once this returns, the request has had its turn, so a callback that was going to happen
    // would have happened.
    waitForLoader(*library);
    EXPECT_FALSE(wasCalled);
}

TEST(SoundManager, KeepsRenderingWhileBanksAreSwappedIn)
{
    const auto library = makeSineLibrary();
    SamplerPlayer player(*library);
    std::atomic<bool> isDone = false;

    // Presses keys and renders 10 ms at a time while the main thread swaps banks. The main thread
    // must not press or record until it has joined this one.
    std::thread audioThread(
        [&]
        {
            while (!isDone)
            {
                player.press({ 68, 69 });
                player.record(0.01);
            }
        });

    for (int load = 0; load < 50; ++load)
        player.load(41);

    isDone = true;
    audioThread.join();

    // Only the end state is measured: after 50 swaps the key still sounds. During the swaps the
    // test simply has to keep running.
    player.press({ 69 });
    EXPECT_GT(player.record(0.1).peak(), 0.01f);
}

TEST(SoundManager, AMissingOrDamagedFileSilencesOnlyItsOwnKeys)
{
    // Only the last sample loops, which shows that the loops stay with their samples.
    const TinyBank bank { .loopPoints = "[[-1, -1, -1], [-1, -1, -1], [-1, -1, -1], [4410, 8820, 0]]" };
    bank.writeSine("C3", 261.63);
    bank.writeSine("A3", 440.0);
    // F#3 is a file without valid audio, and D#3 is never written, which covers the damaged and
    // the missing case.
    ASSERT_TRUE(bank.fileOf("F#3").replaceWithText("RIFF, but no more than that"));
    const auto library = makeLibrary({ bank });

    // Key 61 belongs to C3 and 68 to A3. Keys 62 to 64 belong to D#3 and 65 to 67 to F#3, and no
    // neighbouring sample may stand in for them.
    for (int note = 61; note <= 68; ++note)
    {
        SamplerPlayer player(*library);
        player.loadDry(41);
        player.press({ note });
        // The sample lasts one second, or about 1.06 s when played a semitone lower, so whatever
        // sounds after 1.2 s must come from a loop.
        const auto played = player.record(1.3);

        EXPECT_EQ(played.peak() > 0.0f, note == 61 || note == 68) << note;
        EXPECT_EQ(played.level(1.2, 1.3) > -20.0, note == 68) << note;
    }
}

TEST(SoundManager, ANewEnvelopeShapesOnlyTheNotesThatFollow)
{
    const auto library = makeSineLibrary();
    SamplerPlayer player(*library);
    player.loadDry(41);
    player.press({ 69 });
    player.record(0.1);

    // The note already sounding keeps the envelope it started with, both its level now and its
    // release below.
    player.sampler.setAttack(0.2f);
    player.sampler.setDecay(0.05f);
    player.sampler.setSustain(0.25f);
    player.sampler.setRelease(0.01f);
    EXPECT_NEAR(player.record(0.2).level(0.1, 0.2), dryLevelOfSine, 0.05);

    player.release(69);
    // The old release of 0.2 s is at half level after 0.1 s. With the new 0.01 s the note would be
    // gone by then.
    EXPECT_NEAR(player.record(0.3).level(0.09, 0.11), dryLevelOfSine - 6.02, 0.3);

    player.press({ 69 });
    const auto next = player.record(0.4);
    // The new attack of 0.2 s is halfway at 0.1 s. Attack and decay end at 0.25 s, and sustain at
    // a quarter is 12.04 dB down.
    EXPECT_NEAR(next.level(0.09, 0.11), dryLevelOfSine - 6.02, 0.3);
    EXPECT_NEAR(next.level(0.26, 0.4), dryLevelOfSine - 12.04, 0.05);

    player.release(69);
    EXPECT_LT(player.record(0.05).level(0.02, 0.05), -90.0);
}

TEST(SoundManager, FiltersAtTheLastCutoffThatMadeSense)
{
    const auto library = makeSineLibrary();
    SamplerPlayer player(*library);
    player.loadDry(41);

    // Only 440 is accepted. The values after it are at or above half the sample rate, or not
    // positive, and must leave the cutoff alone.
    for (const auto hz : { 440.0f, 30000.0f, 22050.0f, 0.0f, -1.0f })
        player.sampler.setCutoff(hz);

    player.press({ 69 });
    // A sine exactly at the cutoff loses 3.01 dB, which shows that the filter is still at 440 Hz.
    EXPECT_NEAR(player.record(0.3).level(0.1, 0.3), dryLevelOfSine - 3.01, 0.05);
}

TEST(SoundManager, EchoesEveryDottedEighthOfTheTempo)
{
    const TinyBank bank;
    // These 882 frames last 0.02 s, far less than the echo time, so the note and its echoes never
    // overlap.
    bank.write("A3", 882, [](int, int frame) { return std::sin(0.1f * static_cast<float>(frame)); });
    const auto library = makeLibrary({ bank });

    // A dotted eighth is three quarters of a beat: 60 / 120 * 0.75 = 0.375 s and 60 / 100 * 0.75 =
    // 0.45 s.
    for (const auto& [bpm, seconds] : { std::pair(120.0, 0.375), std::pair(100.0, 0.45) })
    {
        SamplerPlayer player(*library);
        juce::AudioPlayHead::PositionInfo position;
        position.setBpm(bpm);
        player.sampler.updateTempo(position);
        player.sampler.setDelayLevel(0.5f);
        player.loadDry(41);
        player.press({ 69 });
        const auto played = player.record(1.0);
        const auto note = played.level(0.0, 0.02);

        EXPECT_LT(played.level(0.03, seconds - 0.001), -90.0) << bpm;
        EXPECT_NEAR(played.level(seconds, seconds + 0.02), note - 6.02, 0.1) << bpm;
        // The second echo is quieter by the same factor again: 0.5 * 0.5 is 12.04 dB down.
        EXPECT_NEAR(played.level(2 * seconds, 2 * seconds + 0.02), note - 12.04, 0.1) << bpm;
    }
}

TEST(SoundManager, TheReverbRingsOnUntilReset)
{
    const auto library = makeSineLibrary({ .release = 0.01, .reverb = R"({ "roomSize": 0.9, "damping": 0.2 })" });
    SamplerPlayer player(*library);
    player.load(41);
    // The amount is a percentage split between wet and dry. The room size from the bank must stay
    // as it was.
    player.sampler.setReverbAmount(60.0f);

    const auto reverb = player.sampler.getReverbParameters();
    EXPECT_FLOAT_EQ(reverb.wetLevel, 0.6f);
    EXPECT_FLOAT_EQ(reverb.dryLevel, 0.4f);
    EXPECT_FLOAT_EQ(reverb.roomSize, 0.9f);

    player.press({ 69 });
    player.record(0.2);
    player.release(69);
    // The release takes only 0.01 s, so all that is left after 0.2 s is reverb.
    EXPECT_GT(player.record(0.3).level(0.2, 0.3), -40.0);

    // The tail must stop, and the key pressed next must give no sound either.
    player.sampler.reset();
    player.press({ 69 });
    EXPECT_LT(player.record(0.1).level(0.01, 0.1), -90.0);
}

TEST(SoundManager, PoweringOffFadesToSilence)
{
    const auto library = makeSineLibrary();
    SamplerPlayer player(*library);
    player.loadDry(41);
    player.press({ 69 });
    player.record(0.1);

    player.sampler.setPowerGain(0.0f);
    const auto faded = player.record(0.1);
    // The gain glides for about 20 ms rather than jumping. Around 10 ms it is near one half, and
    // past 21 ms nothing remains.
    EXPECT_NEAR(faded.level(0.0075, 0.0125), dryLevelOfSine - 6.02, 1.0);
    EXPECT_LT(faded.level(0.021, 0.1), -99.0);
}
} // namespace
} // namespace Orvanta::Core::Sampler

namespace Orvanta::Core::Sampler
{
namespace
{
/** What the owner turns during the song, at the start of the block that holds each time. */
struct GainChanges
{
    // A negative time falls before the first block, so isInBlock is false for it throughout the
    // song.
    static constexpr double never = -1.0;

    double echoOffAt = never;
    double powerOffAt = never;
    double powerOnAt = never;
};

/** Chords with long rests between them, so that the reverb dies away in each; the notes start inside blocks. */
juce::AudioBuffer<float> renderSong(SoundManager& sampler, int numChannels, const GainChanges& changes)
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 128;
    const struct
    {
        // Times are in seconds. The first chord starts at frame 4423, which is frame 71 of its
        // block, so silence has to end partway through a block.
        double start, length;
        std::vector<int> notes;
    } song[] { { 0.1003, 0.5, { 57, 60, 64 } }, { 5.6011, 0.25, { 69 } }, { 11.0077, 0.3, { 62, 65 } } };

    sampler.setPowerGain(1.0f);
    sampler.prepareToPlay(rate, blockSize, numChannels);

    juce::AudioBuffer<float> audio(numChannels, static_cast<int>(13.0 * rate));
    audio.clear();

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        // The song has 573300 frames, so the last block holds only 116.
        const auto length = std::min(blockSize, audio.getNumSamples() - start);
        juce::MidiBuffer midi;

        for (const auto& chord : song)
            for (const auto note : chord.notes)
                for (const auto& [seconds, message] :
                     { std::pair(chord.start, juce::MidiMessage::noteOn(1, note, 0.8f)),
                       { chord.start + chord.length, juce::MidiMessage::noteOff(1, note) } })
                    if (const auto frame = juce::roundToInt(seconds * rate) - start;
                        juce::isPositiveAndBelow(frame, length))
                        midi.addEvent(message, frame);

        const auto isInBlock = [&](double seconds)
        { return juce::isPositiveAndBelow(juce::roundToInt(seconds * rate) - start, length); };

        // Changes are made before the block is rendered and so apply from its first frame, in both
        // samplers alike.
        if (isInBlock(changes.echoOffAt))
            sampler.setDelayLevel(0.0f);

        for (const auto& [seconds, gain] : { std::pair(changes.powerOffAt, 0.0f), { changes.powerOnAt, 1.0f } })
            if (isInBlock(seconds))
                sampler.setPowerGain(gain);

        // This buffer refers to the song's own memory, so rendering writes straight into the
        // result.
        juce::AudioBuffer<float> block(audio.getArrayOfWritePointers(), numChannels, start, length);
        // Rendering must not allocate. The MIDI events are added outside the counted call, because
        // filling their buffer may.
        EXPECT_EQ(countAllocations([&] { sampler.render(block, midi); }), 0u);
    }

    return audio;
}

TEST(SoundManager, SkippingSilentStagesChangesNoSample)
{
    // Every note of the song sounds.
    const TinyBank bank { .release = 0.05 };

    for (const auto& [key, hz] : { std::pair("C3", 261.63), { "D#3", 311.13 }, { "F#3", 369.99 } })
        bank.writeSine(key, hz);

    // This adds the A3 sample, the fourth one that the song's keys need.
    const auto library = makeSineLibrary(bank);

    for (const auto numChannels : { 2, 1 })
    {
        // Without reverb or echo, silence reaches the filter while it still rings at its low cutoff. The echo is
        // turned down while it sounds, and must fade as it does in the reference. The power goes off and on again in
        // silence, where the stages after the filter need not run; its glide must not wait for the next note.
        const struct
        {
            // The first chord's echo runs from about 0.475 to 0.975 s, so turning it off at 0.7 s
            // catches it sounding. Power is off from 3 to 9 s, which also silences the note at 5.6
            // s.
            float delayLevel, reverbAmount;
            GainChanges changes;
        } cases[] {
            { 0.0f, 0.0f, {} },
            { 0.0f, 15.0f, {} },
            { 0.3f, 15.0f, {} },
            { 0.3f, 0.0f, { .echoOffAt = 0.7 } },
            { 0.0f, 0.0f, { .powerOffAt = 3.0, .powerOnAt = 9.0 } },
        };

        for (const auto& [delayLevel, reverbAmount, changes] : cases)
        {
            SCOPED_TRACE(testing::Message()
                         << numChannels << " channels, echo at " << delayLevel << ", reverb at " << reverbAmount
                         << ", echo off at " << changes.echoOffAt << " s, power off at " << changes.powerOffAt
                         << " s and on at " << changes.powerOnAt << " s");
            // Both samplers share one library and get the same settings. They differ only in
            // whether silent stages are skipped.
            SoundManager skipping(*library);
            SoundManager reference(*library);
            reference.setSkipsSilentStages(false);

            for (auto* sampler : { &skipping, &reference })
            {
                // The callback shares ownership of the event, which therefore outlives a signal
                // call still returning when the wait ends.
                const auto loaded = std::make_shared<juce::WaitableEvent>();
                sampler->loadSelectedSoundSamples(41, [loaded] { loaded->signal(); });
                loaded->wait();
                sampler->setDelayLevel(delayLevel);
                sampler->setReverbAmount(reverbAmount);
                sampler->setCutoff(800.0f);
            }

            const auto expected = renderSong(reference, numChannels, changes);
            const auto heard = renderSong(skipping, numChannels, changes);
            // Two silent renderings would match as well, so first make sure that there is
            // something to compare.
            ASSERT_GT(expected.getMagnitude(0, expected.getNumSamples()), 0.01f);

            for (int channel = 0; channel < numChannels; ++channel)
                for (int frame = 0; frame < expected.getNumSamples(); ++frame)
                    ASSERT_EQ(heard.getSample(channel, frame), expected.getSample(channel, frame))
                        << "channel " << channel << ", frame " << frame;
        }
    }
}

TEST(SoundManager, AnEchoTurnedOffWhileABlockRendersFadesOutFromTheNextBlock)
{
    // The owner sets the level from another thread, at any moment. Set after the block has read it, the level holds
    // from the next block on, exactly as if it had been set just after the block: the block keeps its echo, and the
    // echo then fades out rather than being cut.
    const auto library = makeSineLibrary({ .release = 0.01 });
    constexpr double blockSeconds = SamplerPlayer::blockSize / 44100.0;
    std::vector<Recording> heard;

    // The first pass sets the level between two blocks and serves as the reference in heard[0];
    // the second sets it inside the block.
    for (const auto setWithinTheBlock : { false, true })
    {
        SamplerPlayer player(*library);
        player.loadDry(41);
        player.sampler.setDelayLevel(0.5f);
        player.press({ 69 });
        player.record(0.1);
        player.release(69);
        // The note's echo comes 0.375 s after it.
        player.record(0.3);

        bool isSet = false;

        if (setWithinTheBlock)
            player.sampler.afterReadingLevels = [&]
            {
                // The hook can run for later blocks too, but only its first call sets the level.
                if (!std::exchange(isSet, true))
                    player.sampler.setDelayLevel(0.0f);
            };

        // Records exactly one block. It starts about 0.4 s after the key was pressed, inside the
        // echo that lasts from 0.375 to 0.475 s.
        auto played = player.record(blockSeconds);

        if (!setWithinTheBlock)
            player.sampler.setDelayLevel(0.0f);

        const auto after = player.record(0.2);
        // Keeps the first block and makes room behind it, so that both recordings can be compared
        // as one. The copy below relies on the first being exactly one block long.
        played.audio.setSize(played.audio.getNumChannels(), played.audio.getNumSamples() + after.audio.getNumSamples(),
                             true);

        for (int channel = 0; channel < after.audio.getNumChannels(); ++channel)
            played.audio.copyFrom(channel, SamplerPlayer::blockSize, after.audio, channel, 0,
                                  after.audio.getNumSamples());

        heard.push_back(played);
    }

    const auto& expected = heard[0].audio;
    ASSERT_GT(heard[0].level(0.0, blockSeconds), -40.0) << "the block holds echo";
    ASSERT_LT(heard[0].level(0.05, 0.2), -99.0) << "the echo has faded out";

    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        for (int frame = 0; frame < expected.getNumSamples(); ++frame)
            ASSERT_EQ(heard[1].audio.getSample(channel, frame), expected.getSample(channel, frame))
                << "channel " << channel << ", frame " << frame;
}

TEST(SoundManager, AnEchoTurnedUpFromZeroStartsFromSilence)
{
    const auto library = makeSineLibrary({ .release = 0.01 });
    SamplerPlayer player(*library);
    player.loadDry(41);
    player.sampler.setDelayLevel(1.0f);

    // The note is in the echo's lines when the echo is turned off, before it has been heard.
    player.press({ 69 });
    player.record(0.1);
    player.release(69);
    // Only 0.2 s have passed since the key was pressed, so the echo due at 0.375 s is still to
    // come.
    player.record(0.1);
    player.sampler.setDelayLevel(0.0f);
    player.record(1.0);

    // What the lines held before the echo went to zero must not come back now.
    player.sampler.setDelayLevel(1.0f);
    juce::AudioBuffer<float> block(2, SamplerPlayer::blockSize);
    block.clear();
    // The first block after turning the echo up is rendered directly, to show that emptying old
    // echo needs no allocation.
    EXPECT_EQ(countAllocations([&] { player.sampler.render(block, {}); }), 0u);
    EXPECT_LT(player.record(1.0).level(0.0, 1.0), -99.0);

    player.press({ 69 });
    player.record(0.1);
    player.release(69);
    // This recording starts 0.1 s after the key, so the echo due at 0.375 s lies between 0.275 and
    // 0.375 s in it. It proves that the echo still works for new notes.
    EXPECT_GT(player.record(0.5).level(0.375 - 0.1, 0.375), -30.0);
}
} // namespace
} // namespace Orvanta::Core::Sampler
