/*
 * Runs the humanize transform on hand-made notes in each of its modes and compares the resulting
 * starts and velocities with fixed numbers. The fixture turns a mode, a grid and a depth into
 * settings, applies them through the shared modifier fixture and returns the changed notes. A last
 * test checks the step lengths on which the grids are based.
 */
#include "ModifierFixture.h"

#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"

namespace Orvanta::Core::Sequencer::Humanize
{
namespace
{

using Arpeggio::StepSize;

struct Humanizing : ModifierFixture
{
    TransformedNotes humanized(Mode mode, const std::vector<NoteData>& notes, StepSize grid = StepSize::quarter,
                               float depth = 1.0f)
    {
        return applied<Transform>(
            { { "mode", static_cast<int>(mode) }, { "resolution", static_cast<int>(grid) }, { "depth", depth } },
            drawn(notes));
    }

    static void expectStarts(const TransformedNotes& notes, const std::vector<double>& starts)
    {
        // Stops this helper before the loop could index past the shorter list. The calling test
        // itself carries on.
        ASSERT_EQ(notes.size(), starts.size());

        for (std::size_t index = 0; index < notes.size(); ++index)
            EXPECT_NEAR(notes[index].start, starts[index], 1e-6) << index;
    }
};

TEST_F(Humanizing, OffsetsFollowFromTheNoteAndStayInRange)
{
    const std::vector<NoteData> notes {
        { 60, 100, 3, 480 }, { 64, 80, 960, 480 }, { 67, 10, 1920, 480 }, { 127, 20, 2880, 10 }
    };
    // Literal results work because the offsets are repeatable. The first note, at 3, ends up at 0
    // and not before it, and the last velocity stops at 1. Mode::both must give the same numbers
    // as the single modes, so neither offset may depend on the other being applied.
    const std::vector offsetStarts { 0.0, 952.4487686, 1922.2326326, 2880.0 };
    const std::vector offsetVelocities { 98, 110, 25, 1 };
    const auto velocitiesOf = [](const auto& result) { return fieldOf<int>(result, &TransformedNote::velocity); };

    const auto timing = humanized(Mode::timing, notes);
    expectStarts(timing, offsetStarts);
    EXPECT_EQ(velocitiesOf(timing), (std::vector { 100, 80, 10, 20 }));

    const auto velocity = humanized(Mode::velocity, notes);
    expectStarts(velocity, { 3, 960, 1920, 2880 });
    EXPECT_EQ(velocitiesOf(velocity), offsetVelocities);

    const auto both = humanized(Mode::both, notes);
    expectStarts(both, offsetStarts);
    EXPECT_EQ(velocitiesOf(both), offsetVelocities);
}

TEST_F(Humanizing, SwingSnapsToTheGridAndDelaysTheSecondStepOfEachGroup)
{
    const std::vector<NoteData> eighths { { 60, 100, 10 }, { 60, 100, 500 }, { 60, 100, 960 }, { 60, 100, 1440 } };
    // Steps are 480 ticks. 500 snaps to 480 and, at full depth, is delayed by a third of a step:
    // 480 + 160 = 640. Half the depth gives 480 + 80 = 560.
    expectStarts(humanized(Mode::swing, eighths, StepSize::eighth), { 0, 640, 960, 1600 });
    expectStarts(humanized(Mode::swing, eighths, StepSize::eighth, 0.5f), { 0, 560, 960, 1520 });

    const std::vector<NoteData> triplets { { 60, 100, 320 }, { 60, 100, 640 }, { 60, 100, 960 }, { 60, 100, 1280 } };
    // Triplet steps of 320 form groups of three, so 320 and 1280 are second steps and move by 0.75
    // * 320 / 3 = 80, while the third step at 640 stays.
    expectStarts(humanized(Mode::swing, triplets, StepSize::eighthTriplet, 0.75f), { 400, 640, 960, 1360 });
}

TEST_F(Humanizing, QuantizingPullsTowardsTheGridAndEndsTheOverlapsThatCauses)
{
    // At half depth 2000 moves halfway to 1920, giving 1960, and 800 halfway to 960, giving 880.
    // The second note then would last until 2080, so it is cut at 1960. The result comes back
    // sorted by start, unlike the input.
    const auto notes =
        humanized(Mode::quantize, { { 60, 100, 2000, 480 }, { 60, 100, 800, 1200 } }, StepSize::quarter, 0.5f);

    expectStarts(notes, { 880, 1960 });
    EXPECT_NEAR(notes.front().getEnd(), 1960, 1e-6);
}

TEST(StepSizes, AreAsLongAsTheirNamesSay)
{
    const std::pair<const char*, float> cases[] { { "1/1", 3840 }, { "1/1d", 5760 }, { "1/2t", 1280 }, { "1/4", 960 },
                                                  { "1/8t", 320 }, { "1/16d", 360 }, { "1/32t", 80 } };

    // The position of a name is cast straight to StepSize, so names and enumerators must keep the
    // same order. A dotted step lasts 1.5 times the plain one and a triplet two thirds: 1/16d is
    // 240 * 1.5 = 360.
    for (const auto& [name, ticks] : cases)
        EXPECT_EQ(Arpeggio::getStepLengthTicks(static_cast<StepSize>(Arpeggio::getStepSizeNames().indexOf(name))),
                  ticks)
            << name;
}

} // namespace
} // namespace Orvanta::Core::Sequencer::Humanize
