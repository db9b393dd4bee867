/*
 * Feeds short note lists to the sequence player and compares the MIDI it renders, written as
 * compact texts, with the expected events. The fixture makes ticks and samples equal, so event
 * positions can be worked out directly from the note times. The player keeps its position between
 * calls of render, and most tests render up to some tick, switch the sequence or the loop and look
 * at the next block. The last test replaces exact expectations with random switches and checks
 * that no key is left sounding.
 */
#include "playback/transport/SequencePlayer.h"

#include "support/AllocationCounter.h"

#include <gmock/gmock.h>

namespace Orvanta::Playback
{
namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

struct TestNote
{
    int key;
    double start;
    // Without an end the note gets no note-off at all.
    std::optional<double> end;
};

std::shared_ptr<juce::MidiMessageSequence> sequenceOf(const std::vector<TestNote>& notes)
{
    auto sequence = std::make_shared<juce::MidiMessageSequence>();

    for (const auto& [key, start, end] : notes)
    {
        sequence->addEvent(juce::MidiMessage::noteOn(1, key, juce::uint8 { 100 }), start);

        if (end)
            sequence->addEvent(juce::MidiMessage::noteOff(1, key), *end);
    }

    // Links the note-ons to their note-offs, which has to wait until all events are in.
    sequence->updateMatchedPairs();
    return sequence;
}

/** "+60@0" is a note-on of key 60 at sample 0, "-60@5" a note-off. */
std::vector<std::string> describe(const juce::MidiBuffer& midi)
{
    std::vector<std::string> texts;

    for (const auto event : midi)
        texts.push_back((event.getMessage().isNoteOn() ? "+" : "-") + std::to_string(event.getMessage().getNoteNumber())
                        + "@" + std::to_string(event.samplePosition));

    return texts;
}

/** A sample is exactly one tick here. */
struct SequencePlayerTest : testing::Test
{
    SequencePlayerTest() { setLoopLength(-1.0); }

    // At 60 BPM a quarter note lasts one second, so 1024 samples per second and 1024 ticks per
    // quarter note cancel out. A negative length turns looping off.
    void setLoopLength(double ticks) { player.setTiming({ 1024.0, 60.0, 1024.0, ticks }); }
    void start(const std::vector<TestNote>& notes) { player.setSequence(sequenceOf(notes), 1.0f, { .restart = true }); }

    std::vector<std::string> render(int numSamples)
    {
        juce::MidiBuffer midi;
        isPlaying = player.renderBlock(midi, numSamples, 0);
        return describe(midi);
    }

    SequencePlayer player;
    bool isPlaying = false;
};
} // namespace

TEST_F(SequencePlayerTest, PlaysToTheEndWithScaledVelocities)
{
    // The notes are listed out of order on purpose; addEvent sorts them by time.
    player.setSequence(sequenceOf({ { 62, 100, 400 }, { 60, 0, 100 } }), 0.5f, {});

    juce::MidiBuffer midi;
    // The last argument shifts the events: tick 100 appears at sample 110. Where two notes meet,
    // the note-off comes first.
    EXPECT_TRUE(player.renderBlock(midi, 200, 10));
    EXPECT_THAT(describe(midi), ElementsAre("+60@10", "-60@110", "+62@110"));
    EXPECT_EQ((*midi.begin()).getMessage().getVelocity(), 50);
    // 200 of 400 ticks have been played; measured against a length of 800 that is a quarter.
    EXPECT_EQ(player.getProgress(), 0.5f);
    EXPECT_EQ(player.getProgressOf(800.0), 0.25f);

    EXPECT_THAT(render(300), ElementsAre("-62@200"));
    EXPECT_FALSE(isPlaying);
    EXPECT_EQ(player.getProgress(), -1.0f);
}

TEST_F(SequencePlayerTest, LoopsAtTheNextMultipleOfTheLoopLength)
{
    setLoopLength(1920.0);
    start({ { 60, 0, 3000 } });
    // The sequence is longer than one loop of 1920, so it repeats at 3840, which is sample 340 of
    // the next block.
    EXPECT_THAT(render(3500), ElementsAre("+60@0", "-60@3000"));
    EXPECT_THAT(render(512), ElementsAre("+60@340"));

    setLoopLength(100.0);
    start({ { 64, 0, 100 } });
    // The restart first ends key 60, still sounding from the loop before.
    EXPECT_THAT(render(250), ElementsAre("-60@0", "+64@0", "-64@100", "+64@100", "-64@200", "+64@200"));
}

TEST_F(SequencePlayerTest, EndsNotesWhenABlockEndsExactlyOnTheLoopEnd)
{
    setLoopLength(512.0);
    start({ { 60, 0, 256 }, { 64, 256, 512 } });
    // The note-off at tick 512 would lie just outside the block and is moved to its last sample,
    // so the next block opens with the note-on alone.
    EXPECT_THAT(render(512), ElementsAre("+60@0", "-60@256", "+64@256", "-64@511"));
    EXPECT_THAT(render(100), ElementsAre("+60@0"));
}

TEST_F(SequencePlayerTest, HoldsAChordWithoutNoteOffsUntilStopped)
{
    for (const auto loopLength : { -1.0, 960.0 })
    {
        setLoopLength(loopLength);
        start({ { 60, 0 }, { 64, 0 } });
        EXPECT_THAT(render(64), ElementsAre("+60@0", "+64@0"));
        EXPECT_FALSE(isPlaying);
        EXPECT_THAT(render(64), IsEmpty());

        juce::MidiBuffer out, switchTarget;
        // Removing the sequence ends the held notes. Their note-offs go to the separate switch
        // buffer, and the normal output stays empty.
        player.setSequence(nullptr, 1.0f, {});
        EXPECT_FALSE(player.renderBlock(out, 64, 5, &switchTarget));
        EXPECT_TRUE(out.isEmpty());
        EXPECT_THAT(describe(switchTarget), ElementsAre("-60@5", "-64@5"));
        EXPECT_EQ(player.getProgressOf(960.0), -1.0f);
    }
}

TEST_F(SequencePlayerTest, ASwitchKeepsCommonNotesAndChasesThoseWithEnoughLeft)
{
    start({ { 60, 0, 3840 }, { 64, 0, 3840 }, { 67, 0, 3840 } });
    render(1000);

    player.setSequence(sequenceOf({ { 57, 0, 3840 }, { 60, 0, 3840 }, { 64, 0, 3840 }, { 69, 0, 1900 } }), 1.0f,
                       { .chaseMinimum = 960.0 });
    // Keys 60 and 64 are in both sequences and sound on without events. At tick 1000 key 57 has
    // 2840 ticks left and is started late; key 69 has 900, less than the minimum of 960, and is
    // left out.
    EXPECT_THAT(render(512), ElementsAre("-67@0", "+57@0"));
}

TEST_F(SequencePlayerTest, LegatoLetsNotesRingThatWereAboutToEnd)
{
    const SequencePlayer::SwitchOptions legato { .chaseMinimum = 960.0, .legato = true };
    start({ { 60, 0, 1200 }, { 62, 0, 2000 }, { 64, 0, 1200 } });
    render(1000);

    player.setSequence(sequenceOf({ { 64, 1100, 3840 } }), 1.0f, legato);
    // Key 62 had 1000 ticks left and is cut, while key 60 had 200 and rings to its own end. Key 64
    // also had 200, but the new sequence strikes it again at tick 1100, before that end, so it is
    // released at once.
    EXPECT_THAT(render(512), ElementsAre("-62@0", "-64@0", "+64@100", "-60@200"));

    // Also across the end of the new loop.
    setLoopLength(1024.0);
    start({ { 60, 0, 1500 } });
    render(1000);
    player.setSequence(sequenceOf({ { 72, 900, 1010 } }), 1.0f, legato);
    render(100);
    // Key 60 had 500 ticks left at the switch. 100 of them pass in the block that crosses the loop
    // end at 1024, so 400 remain.
    EXPECT_THAT(render(512), ElementsAre("-60@400"));
}

TEST_F(SequencePlayerTest, StandsStillWithoutATempo)
{
    start({ { 60, 0, 100 } });
    // With no tempo even the note at tick 0 is not started, yet the player still counts as
    // playing.
    player.setTiming({ .bpm = 0.0 });
    EXPECT_THAT(render(512), IsEmpty());
    EXPECT_TRUE(isPlaying);
}

TEST_F(SequencePlayerTest, RandomSwitchesNeitherLeaveNotesHangingNorAllocate)
{
    juce::Random random(11);
    // The null entry makes some of the random switches a stop.
    std::vector<std::shared_ptr<juce::MidiMessageSequence>> sequences { nullptr };

    for (int i = 0; i < 8; ++i)
    {
        std::vector<TestNote> notes;

        for (int key = 60; key < 66; ++key)
        {
            const auto begin = 120.0 * random.nextInt(8);
            notes.push_back({ key, begin, begin + 120.0 * (1 + random.nextInt(8)) });
        }

        sequences.push_back(sequenceOf(notes));
    }

    juce::MidiBuffer midi;
    // Reserved beforehand, so that adding events does not allocate inside the counted call.
    midi.ensureSize(4096);
    std::bitset<128> sounding;

    const auto play = [&](int numSamples)
    {
        midi.clear();
        player.renderBlock(midi, numSamples, 0);

        for (const auto event : midi)
            sounding[static_cast<std::size_t>(event.getMessage().getNoteNumber())] = event.getMessage().isNoteOn();
    };

    const auto switchAtRandom = [&]
    {
        for (int i = 0; i < 6; ++i)
        {
            setLoopLength(random.nextBool() ? 480.0 : -1.0);
            player.setSequence(sequences[static_cast<std::size_t>(random.nextInt(9))], 1.0f,
                               { random.nextInt(4) == 0, 480.0, random.nextBool() });
            play(60 * (1 + random.nextInt(16)));
        }

        // Notes begin at tick 840 at the latest and last up to 960, so 4096 ticks without a loop
        // outlast them all.
        setLoopLength(-1.0);
        play(4096);
    };

    for (int run = 0; run < 500; ++run)
    {
        ASSERT_EQ(Testing::countAllocations(switchAtRandom), 0u);
        ASSERT_TRUE(sounding.none()) << run;
    }
}
} // namespace Orvanta::Playback
