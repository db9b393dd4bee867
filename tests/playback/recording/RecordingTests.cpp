/*
 * Feeds blocks of MIDI with known sample offsets to a capture buffer, and to a recorder driven by
 * a real transport, then compares the notes that come out in ticks. The buffer is read in two
 * ways: takeSegments() gives a running capture, getCapturedSequence() a finished one. Changes of
 * state are asked for on one side and carried out by the next block, so the fixtures process a
 * further block after asking for an end. The recorder's take arrives by callback once messages are
 * pumped.
 */
#include "playback/recording/MidiSequenceRecorder.h"

#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvanta
{
namespace
{
using Playback::Transport;
using State = MidiSequenceRecorder::State;
using testing::ElementsAre;

// At 120 BPM a sample is one tick.
constexpr double sampleRate = 1920.0;

juce::MidiMessage on(int key, int channel = 1)
{
    return juce::MidiMessage::noteOn(channel, key, 1.0f);
}

juce::MidiMessage off(int key, int channel = 1)
{
    return juce::MidiMessage::noteOff(channel, key);
}

juce::MidiBuffer midiOf(const std::vector<std::pair<int, juce::MidiMessage>>& events)
{
    juce::MidiBuffer midi;

    for (const auto& [sample, message] : events)
        midi.addEvent(message, sample);

    return midi;
}

/** "60 0-480" for each note, to the nearest tick; "60 0-" while it has no end. */
std::vector<std::string> notesOf(const juce::MidiMessageSequence& sequence)
{
    // Relies on note pairs already matched in the sequence; it matches none itself.
    const auto tickOf = [](const auto* event) { return std::to_string(std::lround(event->message.getTimeStamp())); };
    std::vector<std::string> notes;

    for (const auto* event : sequence)
        if (event->message.isNoteOn())
            notes.push_back(std::to_string(event->message.getNoteNumber()) + " " + tickOf(event) + "-"
                            + (event->noteOffObject != nullptr ? tickOf(event->noteOffObject) : ""));

    return notes;
}

struct MidiCaptureBufferTest : testing::Test
{
    MidiCaptureBufferTest()
    {
        capture.setSampleRate(sampleRate);
        capture.setActive(true);
    }

    void finish()
    {
        // Deactivating only asks for the end; the block that follows completes the capture and
        // returns false.
        capture.setActive(false);
        EXPECT_FALSE(capture.addBlock({}, 1));
    }

    MidiCaptureBuffer capture;
};

struct MidiSequenceRecorderTest : testing::Test
{
    MidiSequenceRecorderTest()
    {
        transport.setSampleRate(sampleRate);
        transport.setBpm(120.0f);
        recorder.setSampleRate(sampleRate);
        // Room reserved up front, so that filling the buffer needs no allocation while allocations
        // are counted.
        recorded.ensureSize(1024);
        EXPECT_TRUE(recorder.arm(7, [this](auto segments) { take = std::move(segments); }));
    }

    void block(int numSamples, const juce::MidiBuffer& midi = {})
    {
        // A start or stop must reach the transport before it processes the block. Its result is an
        // argument, so it has advanced before the recorder handles the same samples.
        transport.processPendingCommands();
        recorder.processBlock(midi, numSamples, recorded, transport.processBlock({}, numSamples));
    }

    void stopAndDeliver()
    {
        // The one-sample block acts on the stop, and pumping then runs the callback that fills the
        // take.
        EXPECT_TRUE(recorder.stop());
        block(1);
        Testing::pumpPendingMessages();
    }

    Transport transport { Transport::Clock::own };
    MidiSequenceRecorder recorder;
    juce::MidiBuffer recorded;
    std::optional<std::vector<RecordingSegment>> take;
};
} // namespace

TEST_F(MidiCaptureBufferTest, CountsFromTheFirstEventAndEndsEveryHeldNote)
{
    // The silence before the first event is not counted: sample 100 of the next block becomes tick
    // 0, and that block ends at tick 900. The two 60s are on different channels, so they stay
    // separate notes.
    capture.addBlock({}, 1920);
    capture.addBlock(midiOf({ { 100, on(60) }, { 200, on(60, 2) }, { 300, on(64) }, { 400, off(64) } }), 1000);
    EXPECT_THAT(notesOf(*capture.takeSegments()), ElementsAre("60 0-", "60 100-", "64 200-300"));
    EXPECT_EQ(capture.getCapturedSequence(), nullptr);

    // At half the tempo a sample is half a tick, so 200 samples move the end from 900 to 1000,
    // where the held notes are closed. The event at sample 220 lies beyond its block and lands on
    // 900 + 110 = 1010, so its note ends there too, not before it began.
    capture.setBpm(60.0);
    capture.addBlock(midiOf({ { 220, on(67) } }), 200);
    finish();

    EXPECT_EQ(capture.takeSegments(), nullptr);
    EXPECT_THAT(notesOf(*capture.getCapturedSequence()),
                ElementsAre("60 0-1000", "60 100-1000", "64 200-300", "67 1010-1010"));
}

TEST_F(MidiCaptureBufferTest, KeepsACaptureUntilItIsClearedOrAnotherStarts)
{
    const auto note = midiOf({ { 0, on(60) } });
    capture.addBlock(note, 100);
    finish();

    // A clear is also only a request: the capture stays readable until the next block.
    capture.requestClear();
    EXPECT_NE(capture.getCapturedSequence(), nullptr);
    capture.addBlock({}, 1);
    EXPECT_EQ(capture.getCapturedSequence(), nullptr);
    finish();
    EXPECT_EQ(capture.getCapturedSequence(), nullptr);

    capture.setActive(false);
    capture.setActive(true);
    EXPECT_TRUE(capture.addBlock(note, 100));
    finish();
    EXPECT_NE(capture.getCapturedSequence(), nullptr);

    // Activating again drops the finished capture at once, with no block in between. Without a
    // tempo, the block is then refused and nothing is captured.
    capture.setActive(true);
    EXPECT_EQ(capture.getCapturedSequence(), nullptr);
    capture.setBpm(0.0);
    EXPECT_FALSE(capture.addBlock(note, 100));
    finish();
    EXPECT_EQ(capture.getCapturedSequence(), nullptr);
}

TEST_F(MidiCaptureBufferTest, LosesNothingWhetherTheMessageThreadIsBusyOrAway)
{
    constexpr int numNotes = 10'000;
    const auto note = midiOf({ { 0, on(60) }, { 5, off(60) } });

    const auto play = [&]
    {
        for (int i = 0; i < numNotes; ++i)
            capture.addBlock(note, 10);
    };

    // First the notes pile up with no messages pumped, then as many come from another thread while
    // this one pumps. Two runs of 10,000 notes with two events each make 40,000 events.
    play();

    const std::jthread audioThread(
        [&](const std::stop_token& token)
        {
            play();
            capture.setActive(false);

            // Blocks must go on after deactivation, since one of them finishes the capture. The
            // thread's destructor requests the stop and joins.
            while (!token.stop_requested())
                capture.addBlock({}, 10);
        });

    ASSERT_TRUE(Testing::pumpUntil([&] { return capture.getCapturedSequence() != nullptr; }));
    EXPECT_EQ(capture.getCapturedSequence()->getNumEvents(), 4 * numNotes);
}

TEST_F(MidiSequenceRecorderTest, StartsOnTheSampleWhereTheCountInEnds)
{
    block(100, midiOf({ { 0, on(50) } }));
    EXPECT_EQ(recorder.getState(), State::armed);
    EXPECT_FALSE(recorder.arm(8, {}));

    // The count-in lasts four beats, 3840 samples. After a block of 3700 it ends at sample 140 of
    // the next, so the event at 139 is left out and the one at 140 is the first recorded.
    transport.setTransportPosition(4.0);
    transport.startWithCountIn();
    block(3700, midiOf({ { 0, on(51) } }));
    EXPECT_EQ(recorder.getState(), State::waitingForCountIn);
    EXPECT_EQ(recorder.getRecordedRange().end, 0.0);

    block(240, midiOf({ { 139, on(52) }, { 140, on(60) } }));
    EXPECT_EQ(recorded.getNumEvents(), 1);
    // The note-off comes 100 + 380 = 480 samples after the start, at tick 3840 + 480 = 4320. The
    // block ends after 960 samples, one beat, hence position 5.0.
    block(860, midiOf({ { 380, off(60) } }));
    stopAndDeliver();

    ASSERT_TRUE(take && take->size() == 1);
    EXPECT_THAT(notesOf(*take->front().sequence), ElementsAre("60 3840-4320"));
    EXPECT_NEAR(take->front().startPosition, 4.0, 1.0e-9);
    EXPECT_NEAR(take->front().endPosition, 5.0, 1.0e-9);
    EXPECT_NEAR(recorder.getRecordedRange().end, 5.0, 1.0e-9);
    // A delivered take leaves the recorder stopping, with its mode kept, until reset() lets it be
    // armed again.
    EXPECT_EQ(recorder.getState(), State::stopping);
    EXPECT_EQ(recorder.getMode(), 7u);
    EXPECT_FALSE(recorder.stop());

    recorder.reset();
    EXPECT_EQ(recorder.getMode(), 0u);
    EXPECT_TRUE(recorder.arm(8, {}));
}

TEST_F(MidiSequenceRecorderTest, EachPassThroughTheLoopIsASegment)
{
    transport.setLoopPointInQuarterNotes(0.0f, 8.0f);
    transport.setIsLooping(true);
    transport.start();

    block(7000, midiOf({ { 960, on(60) } }));
    // The loop is 7680 ticks long, so the second pass begins at sample 680 of this block: 64 falls
    // on tick 20 and the pass ends at 320. Notes still held at the wrap are cut at 7680, and the
    // late note-off of 60 adds nothing to the second pass.
    block(1000, midiOf({ { 600, on(62) }, { 700, on(64) }, { 800, off(60) } }));
    EXPECT_THAT(notesOf(*recorder.getCapture().takeSegments()), ElementsAre("64 20-", "60 960-7680", "62 7600-7680"));
    stopAndDeliver();

    ASSERT_TRUE(take && take->size() == 2);
    EXPECT_THAT(notesOf(*take->front().sequence), ElementsAre("60 960-7680", "62 7600-7680"));
    EXPECT_THAT(notesOf(*take->back().sequence), ElementsAre("64 20-320"));
    EXPECT_EQ(take->back().startPosition, 0.0);
    EXPECT_EQ(recorder.getRecordedRange().start, 0.0);
    EXPECT_EQ(recorder.getRecordedRange().end, 8.0);
}

TEST_F(MidiSequenceRecorderTest, StoppingDuringTheCountInDeliversNothing)
{
    transport.startWithCountIn();
    block(100);
    stopAndDeliver();

    // With nothing recorded, the callback is not run and the recorder returns to idle by itself,
    // without reset().
    EXPECT_FALSE(take);
    EXPECT_EQ(recorder.getState(), State::idle);
    EXPECT_EQ(recorder.getMode(), 0u);
}

TEST_F(MidiSequenceRecorderTest, RecordingDoesNotAllocateHoweverLongTheTake)
{
    const auto note = midiOf({ { 0, on(60) }, { 50, off(60) } });
    transport.setIsLooping(true);
    transport.start();
    // Lets the transport act on the start before counting begins.
    block(100);

    for (int round = 0; round < 20; ++round)
    {
        const auto record = [&]
        {
            for (int i = 0; i < 400; ++i)
                block(100, note);
        };

        ASSERT_EQ(Testing::countAllocations(record), 0u) << round;
        // Taken outside the counted part. Each call returns the whole capture so far, not just the
        // latest round: 400 notes, then 800, up to 8000.
        ASSERT_EQ(std::ssize(notesOf(*recorder.getCapture().takeSegments())), 400 * (round + 1));
    }
}
} // namespace Orvanta
