/*
 * Tests how a motion's single cycle is laid over a row of chords, using a stub motion whose steps
 * and flags each test sets directly. The shared apply asks generatePattern for a cycle per chord
 * and then tiles, cuts, holds or flags the notes. The play helper works on a copy of the chords,
 * so one row can be played again after a flag has changed.
 */
#include "ChordNotes.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "core/sequencer/transforms/motions/PatternNotes.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sequencer
{
using namespace Testing;

namespace
{
/** Plays fixed steps, whose keys count from the chord's lowest note. Two-note chords get no pattern. */
struct StepMotion final : MotionTransform
{
    using MotionTransform::MotionTransform;

    bool sustainsChordNotes() const override { return sustains; }
    bool extendsPastChord() const override { return extends; }
    bool restartsAtEachChord() const override { return restarts; }
    double getResolution() const override { return resolution; }

    bool generatePattern(TransformedNotes& notes) override
    {
        // Refusing here gives the tests a chord that apply must cope with when there is no
        // pattern.
        if (notes.size() == 2)
            return false;

        // Empties the list, so that just the steps remain, and copies the first note out before
        // the temporary is destroyed. A reference would dangle. The list must not be empty.
        const auto bass = std::exchange(notes, {}).front();

        for (const auto& step : steps)
            addPatternNote(notes, bass, bass.key + step.key, { step.start, step.length }, step.velocity);

        return true;
    }

    PlayedNotes steps;
    bool sustains = false, extends = false, restarts = false;
    double resolution = noResolution;
};

class MotionTiling : public testing::Test
{
protected:
    PlayedNotes play(ChordNotes chords)
    {
        EXPECT_TRUE(motion.apply(chords.notes));
        return toPlayedNotes(chords.notes);
    }

    // Declared before the motion, which refers to the project and undo manager inside it.
    TestDocument document;
    StepMotion motion { 1, document.project, document.undoManager, true };
};
} // namespace

// A cycle lasts 1440 ticks and is counted from 500. The second chord starts 1920 later, 480 into
// the second cycle, so it begins with step 1: 67 + 1 = 68. With restarts set it begins with step
// 0.
TEST_F(MotionTiling, CarriesThePhaseOnFromTheFirstChord)
{
    motion.steps = { { 0, 0, 480 }, { 480, 1, 480 }, { 960, 2, 480 } };
    const auto chords = ChordNotes().add(cMajor, 500, 1920).add(gMajor, 2420, 1440);

    EXPECT_EQ(play(chords), (PlayedNotes { { 500, 60, 480 },
                                           { 980, 61, 480 },
                                           { 1460, 62, 480 },
                                           { 1940, 60, 480 },
                                           { 2420, 68, 480 },
                                           { 2900, 69, 480 },
                                           { 3380, 67, 480 } }));

    motion.restarts = true;
    EXPECT_EQ(keysOf(play(chords)), (std::vector { 60, 61, 62, 60, 67, 68, 69 }));
}

// A sixteenth is 240 ticks, so from 1680 on a note belongs to the chord at 1920. The step at 1620
// stays with the first chord, while 1820 counts from 67 and gives 68. At 3640 no chord follows, so
// nothing changes hands.
TEST_F(MotionTiling, GivesTheLastSixteenthBeforeAChordToThatChord)
{
    motion.steps = { { 1620, 0, 200 }, { 1820, 1, 200 }, { 3640, 2, 200 } };

    EXPECT_EQ(play(ChordNotes().add(cMajor, 0, 1920).add(gMajor, 1920, 1920)),
              (PlayedNotes { { 1620, 60, 200 }, { 1820, 68, 200 }, { 3640, 69, 200 } }));
}

// The first chord ends at 1000 and cuts the note there. When the motion may extend, the limit is
// the end of the content, 2000, taken up to the next whole beat: 2880.
TEST_F(MotionTiling, CutsNotesAtTheChordOrTheContentButNotInAChordSequence)
{
    motion.steps = { { 0, 0, 5000 } };
    motion.resolution = beat;
    const auto chords = ChordNotes().add(cMajor, 0, 1000).add(gMajor, 1000, 1000);

    EXPECT_EQ(play(chords), (PlayedNotes { { 0, 60, 1000 } }));
    EXPECT_EQ(play(ChordNotes().add(cMajor, 0, 1000).asChordSequence()), (PlayedNotes { { 0, 60, 5000 } }));

    motion.extends = true;
    EXPECT_EQ(play(chords), (PlayedNotes { { 0, 60, 2880 } }));
}

// A length of 1000 is rounded up to two steps of 960, so the cycle comes round at 1920 and not at
// 1000.
TEST_F(MotionTiling, RepeatsAfterWholeStepsAndFlagsTheRepeats)
{
    motion.steps = { { 0, 0, 1000 } };
    motion.resolution = beat;
    auto chord = ChordNotes().add(cMajor);
    motion.apply(chord.notes);

    ASSERT_EQ(toPlayedNotes(chord.notes), (PlayedNotes { { 0, 60, 1000 }, { 1920, 60, 1000 } }));
    EXPECT_FALSE(chord.notes[0].isRepeat);
    EXPECT_TRUE(chord.notes[1].isRepeat);
    EXPECT_TRUE(chord.notes[0].isInsideChord);
}

// The step at 839 has 121 ticks left before the end at 960 and is shortened to them. The one at
// 840 has 120 left, which is too little, and is dropped.
TEST_F(MotionTiling, DropsAStubAtTheEndOfTheLastChord)
{
    motion.steps = { { 839, 0, 500 }, { 840, 1, 500 } };

    EXPECT_EQ(play(ChordNotes().add(cMajor, 0, 960)), (PlayedNotes { { 839, 60, 121 } }));
}

// Key 60 is struck at once and needs no held note. Key 64 is held for the 480 ticks before its
// step, and 67, which the pattern never plays, for the whole bar.
TEST_F(MotionTiling, HoldsTheChordUntilThePatternPlaysItsKeys)
{
    motion.steps = { { 0, 0, 480 }, { 480, 4, 3360 } };
    motion.sustains = true;

    EXPECT_EQ(play(ChordNotes().add(cMajor, bar)),
              (PlayedNotes { { 3840, 60, 480 }, { 3840, 64, 480, 100 }, { 3840, 67, 3840, 100 }, { 4320, 64, 3360 } }));
}

TEST_F(MotionTiling, AppliesItsTimingUnlessItIsGlobal)
{
    motion.steps = { { 0, 0, bar } };
    configure(motion, { { StepMotion::Keys::length, 0.5f } });
    EXPECT_EQ(play(ChordNotes().add(cMajor)), (PlayedNotes { { 0, 60, 1920 } }));

    configure(motion, { { StepMotion::Keys::global, true } });
    EXPECT_EQ(play(ChordNotes().add(cMajor)), (PlayedNotes { { 0, 60, 3840 } }));
}

TEST_F(MotionTiling, HoldsAChordWithoutAPatternWhereItStands)
{
    motion.resolution = beat;
    const auto chords = ChordNotes().add({ 60, 67 }, 960, 1920).add({ 62, 69 }, 2880, 960);

    // Declining isn't a failure here: play expects apply to succeed with the chord notes as they
    // were.
    EXPECT_EQ(play(chords), toPlayedNotes(chords.notes));
}

TEST_F(MotionTiling, PlaysOneCycleOverAnOpenEndedChord)
{
    motion.steps = { { 0, 0, 480 }, { 480, 1, 480 } };

    EXPECT_EQ(keysOf(play(ChordNotes().add(cMajor, 0, openEndedLength))), (std::vector { 60, 61 }));
}

// One chord that can't be played holds back the whole row. In tooHigh the first chord could play
// 72, but the second would need 120 + 12 = 132, so neither is changed.
TEST_F(MotionTiling, LeavesAloneWhatItCannotPlayWhole)
{
    motion.steps = { { 0, 12, 480 } };
    auto unlinked = ChordNotes().add(cMajor);
    unlinked.notes[1].link = nullptr;
    const auto mixed = ChordNotes().add(cMajor).asChordSequence().add(gMajor, bar);
    const auto tooHigh = ChordNotes().add(cMajor).add({ 120, 124, 127 }, bar);

    for (const auto& chords : { unlinked, mixed, tooHigh, ChordNotes() })
    {
        auto notes = chords.notes;
        EXPECT_FALSE(motion.apply(notes));
        EXPECT_EQ(toPlayedNotes(notes), toPlayedNotes(chords.notes));
    }
}

// A long held chord before many short ones: the first makes a thousand notes and each of the others two. The room that
// the result takes on the way follows the notes it holds, not what the first chord would make of every other.
TEST_F(MotionTiling, TakesRoomAsItsNotesGrowWhateverTheFirstChordMakes)
{
    constexpr auto shortChords = 1024;
    constexpr auto step = 240.0;
    motion.steps = { { 0, 0, 240 } };

    ChordNotes chords;
    chords.add(cMajor, 0.0, 1024 * step);

    for (auto index = 0; index < shortChords; ++index)
        chords.add(gMajor, 1024 * step + index * 3 * step, 3 * step);

    auto notes = chords.notes;
    // Measured after the copy of the chords is made, so that the difference covers just what apply
    // allocates.
    const auto before = heapBytesInUse();
    resetHeapPeak();
    ASSERT_TRUE(motion.apply(notes));
    const auto mostRoom = heapPeakBytes() - before;

    ASSERT_GT(notes.size(), 2u * shortChords);
    const auto heldNotes = static_cast<std::int64_t>(notes.size() + chords.notes.size());
    // Room for 1024 notes from each of 1025 chords would be over a million notes. With at least
    // 2049 notes played and 3075 chord notes, the limit starts near 82,000.
    EXPECT_LT(mostRoom, 16 * heldNotes * static_cast<std::int64_t>(sizeof(TransformedNote)));
}
} // namespace Orvanta::Core::Sequencer
