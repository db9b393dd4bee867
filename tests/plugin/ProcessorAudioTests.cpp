/*
 * Runs a complete processor block by block and checks what leaves it: audio peaks, notes sent to
 * the host, the transport's state and the captured recording. The tests set parameters first, run
 * blocks or let the processor settle, and then read the results. The two that need the
 * instrument's sound install the default one and wait until the master track has it, as notes
 * alone would prove nothing about audio. Tables of cases mostly build a new processor for each
 * row; where one is shared, each row sets every parameter it depends on.
 */
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace Orvanta::Plugin
{
using namespace Testing;
namespace Ids = ParameterIds;

namespace
{
float peakOf(const TestProcessor& processor)
{
    return processor.output.getMagnitude(0, processor.output.getNumSamples());
}

// Leaves the chord sounding: it lasts four bars and only one beat of it is run. The sent MIDI is
// cleared before the transport starts, so that the notes read later belong to this playback.
void startChord(TestProcessor& processor)
{
    processor.addChords({ cMajor }, 4 * bar);
    processor.settle();
    processor.clearSentMidi();
    processor->getTransport().start();
    processor.run(beat);
}
} // namespace

TEST(ProcessorAudio, PlaysTheArrangementInTimeAndMetersIt)
{
    installDefaultSound();
    TestProcessor processor;
    processor.addChords({ { 60 }, { 62 } }, beat);
    ASSERT_TRUE(processor.waitForSound(processor.master()));

    // Half a beat more than the two chords need, so that the end of the second, at two beats,
    // falls inside the run.
    EXPECT_EQ(processor.play(2.5 * beat), (PlayedNotes { { 0.0, 60, beat }, { beat, 62, beat } }));

    float left = 0.0f, right = 0.0f;
    processor->getOutputLevels(left, right);
    EXPECT_GT(left, 0.0f);
    EXPECT_EQ(left, processor.output.getMagnitude(0, 0, processor.output.getNumSamples()));
    EXPECT_EQ(right, processor.output.getMagnitude(1, 0, processor.output.getNumSamples()));
}

TEST(ProcessorAudio, TheSideChainIsNeverHeard)
{
    TestProcessor processor(RunBy::host, TestProcessor::Start::ready, Variant::effect);
    // A single sample at full scale is enough: if the input reached the output, the peak would not
    // be exactly 0.
    processor.audioInput.setSize(1, 1);
    processor.audioInput.setSample(0, 0, 1.0f);
    processor.runBlock();

    EXPECT_EQ(peakOf(processor), 0.0f);
}

TEST(ProcessorAudio, TakesTempoSignatureAndPlayStateFromWhoeverIsInCharge)
{
    // Every row has 90 and 5 as the plugin's own values against a host in 3/4 that plays.
    // Standalone, nothing of the host counts. In a host the 3 is taken even with syncing off,
    // while tempo and play state follow only with it on. The last row's host gives no tempo, so 90
    // stays, yet playback still follows.
    const struct
    {
        RunBy runBy;
        bool syncToDaw;
        juce::Optional<double> hostBpm;
        double tempo;
        int numerator;
        bool plays;
    } cases[] {
        { RunBy::standalone, true, 150.0, 90.0, 5, false },
        { RunBy::host, true, 150.0, 150.0, 3, true },
        { RunBy::host, false, 150.0, 90.0, 3, false },
        { RunBy::host, true, {}, 90.0, 3, true },
    };

    for (const auto& [runBy, syncToDaw, hostBpm, tempo, numerator, plays] : cases)
    {
        TestProcessor processor(runBy);
        processor.set(Ids::bpm, 90);
        processor.set(Ids::timeSignatureNumerator, 5);
        processor.set(Ids::syncToDaw, syncToDaw);
        processor.host.position.setBpm(hostBpm);
        processor.host.position.setTimeSignature(juce::AudioPlayHead::TimeSignature { 3, 4 });
        processor.host.position.setIsPlaying(true);
        processor.settle();

        EXPECT_EQ(processor.project.getTempo(), tempo);
        EXPECT_EQ(processor.project.getTimeSignature().numerator, numerator);
        EXPECT_EQ(processor->getTransport().isPlaying(), plays);
        EXPECT_EQ(processor->getHostPosition().hasValue(), runBy == RunBy::host);
    }
}

TEST(ProcessorAudio, WhateverCutsAChordShortEndsItsNotesAtTheHost)
{
    const std::pair<const char*, std::function<void(TestProcessor&)>> cuts[] {
        { "panic", [](auto& processor) { processor->requestAllNotesOff(); } },
        { "bypass", [](auto& processor) { processor.set(Ids::hostBypass, 1); } },
        { "restore", [](auto& processor) { processor.restore(TestProcessor().save()); } },
        { "chord mute",
          [](auto& processor)
          {
              // All three are needed for the mute to act; the next test shows that it does nothing
              // without power or on type 2.
              processor.set(Ids::keysLockChordMute, 1);
              processor.set(Ids::globalKeysLockPower, 1);
              processor.set(Ids::globalKeysLockType, 3);
          } },
    };

    for (const auto& [name, cut] : cuts)
    {
        TestProcessor processor;
        startChord(processor);
        cut(processor);
        processor.runBlock();

        // Without this the loop below would pass on an empty list.
        ASSERT_GE(processor.getSentNotes().size(), 3u) << name;

        for (const auto& note : processor.getSentNotes())
            EXPECT_GE(note.length, beat) << name;
    }
}

TEST(ProcessorAudio, ChordMuteNeedsTheKeysLockOnAChordType)
{
    const struct
    {
        bool mute, power;
        int type;
        bool isHeard;
    } cases[] { { true, true, 5, false }, { true, true, 2, true }, { true, false, 3, true }, { false, true, 3, true } };

    TestProcessor processor;
    processor.addChords({ cMajor });

    for (const auto& [mute, power, type, isHeard] : cases)
    {
        processor.set(Ids::keysLockChordMute, mute);
        processor.set(Ids::globalKeysLockPower, power);
        processor.set(Ids::globalKeysLockType, type);
        EXPECT_EQ(!processor.play(beat).empty(), isHeard) << mute << power << type;
    }
}

TEST(ProcessorAudio, IsSilentWhileBypassed)
{
    installDefaultSound();
    TestProcessor processor;
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    processor.set(Ids::hostBypass, 1);

    // The note-on is neither passed on to the host nor heard while the bypass is on.
    EXPECT_TRUE(processor.runBlock(juce::MidiMessage::noteOn(1, 64, 1.0f)).isEmpty());
    EXPECT_EQ(peakOf(processor), 0.0f);

    processor.set(Ids::hostBypass, 0);
    // No further note goes in, so what sounds now is the key that arrived during the bypass.
    EXPECT_GT(peakOf(processor), 0.0f);
}

TEST(ProcessorAudio, ABlockDuringARestoreIsSilentAndDoesNotWait)
{
    // Plays the host's audio thread in the middle of a restore. Joining the thread inside the
    // callback means that a block which waited for the restore to end would hang the test.
    struct HostCallback final : PluginAudioProcessor::Observer
    {
        void onStateRestored() override
        {
            std::thread([this] { processor.runBlock(juce::MidiMessage::noteOn(1, 64, 1.0f)); }).join();
            peak = peakOf(processor);
        }

        TestProcessor processor;
        // No peak is negative, so the final comparison with 0 also proves that the callback ran.
        float peak = -1.0f;
    } callback;

    auto& processor = callback.processor;
    processor.audioInput.setSize(1, 1);
    processor.audioInput.setSample(0, 0, 1.0f);

    // Declared after the callback, so it is unregistered before the observer and its processor are
    // destroyed.
    const Core::Sequencer::ScopedObserver registration(callback, *processor);
    processor.restore(processor.save());

    EXPECT_EQ(callback.peak, 0.0f);
    EXPECT_EQ(processor.sentMidi.getNumEvents(), 0);
}

TEST(ProcessorAudio, TheMetronomeFollowsItsThreeParameters)
{
    const struct
    {
        bool enabled;
        int mode;
        double decibels;
        // The last row shows that -60 dB is full silence, not merely a quiet click.
        bool clicks;
    } cases[] { { true, 0, 0.0, true }, { false, 0, 0.0, false }, { true, 1, 0.0, false }, { true, 0, -60.0, false } };

    for (const auto& [enabled, mode, decibels, clicks] : cases)
    {
        TestProcessor processor;
        processor.set(Ids::metronomeEnabled, enabled);
        processor.set(Ids::metronomeMode, mode);
        processor.set(Ids::metronomeVolume, decibels);
        processor->startPlayback();
        // One block is enough, since the click is due at the very start of playback.
        processor.runBlock();

        EXPECT_EQ(peakOf(processor) > 0.0f, clicks) << enabled << " " << mode << " " << decibels;
    }
}

TEST(ProcessorAudio, CapturesWhatItSendsToTheHostFromTheOnScreenKeys)
{
    TestProcessor processor;
    processor.set(Ids::captureMidi, 1);
    processor->getKeyboardState().noteOn(1, 72, 1.0f);
    processor.run(beat);
    processor->getKeyboardState().noteOff(1, 72, 0.0f);
    processor.run(beat);
    // Capturing ends before the recording is read.
    processor.set(Ids::captureMidi, 0);

    ASSERT_NE(processor->getRecording(), nullptr);
    const auto notes = toPlayedNotes(*processor->getRecording());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].key, 72);
    EXPECT_NEAR(notes[0].length, beat, 1.0);
}
} // namespace Orvanta::Plugin
