/*
 * Feeds small hand-written note lists to the Timing modifier and compares the outcome exactly.
 * Density, rotation and length are each tried separately. The fixture turns pairs of start and
 * length into notes and reads such pairs back, so a rotation case is written as numbers alone.
 * Times are in ticks, 960 to a beat and 3840 to a bar.
 */
#include "ModifierFixture.h"

#include "core/sequencer/transforms/modifiers/Timing.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{
namespace
{

using Times = std::vector<std::pair<double, double>>;

struct TimingModifier : ModifierFixture
{
    Times rotated(const Times& times, int resolution, int increment)
    {
        // Key and velocity are the same throughout, so notes that meet after a rotation also share
        // a key.
        std::vector<NoteData> records;

        for (const auto& [start, length] : times)
            records.push_back({ 60, 100, start, length });

        return timesOf(applied<Timing>(
            { { "timingRotateResolution", resolution }, { "timingRotateIncrement", increment } }, drawn(records)));
    }

    static Times timesOf(const TransformedNotes& notes)
    {
        return fieldOf<Times::value_type>(notes, [](const auto& note) { return std::pair(note.start, note.length); });
    }
};

TEST_F(TimingModifier, ThinsEachBarEvenlyAndKeepsItsFirstNote)
{
    const auto notes = drawn({ { 70, 100, 3840 },
                               { 71, 100, 4800 },
                               { 60, 100, 0 },
                               { 61, 100, 480 },
                               { 62, 100, 960 },
                               { 63, 100, 1440 },
                               { 64, 100, 1920 },
                               { 80, 100, 11520 } });

    // At -3 the first bar loses 62 and 64 of its five notes and the second loses 71, while 80 is
    // alone in its bar and stays. The bar at 3840 is listed first in the input, yet the result is
    // in order of time.
    EXPECT_EQ(keysOf(applied<Timing>({ { "timingDensity", -3 } }, notes)), (KeyList { 60, 61, 63, 70, 80 }));
    EXPECT_EQ(keysOf(applied<Timing>({ { "timingDensity", -16 } }, notes)), (KeyList { 60, 70, 80 }));
}

TEST_F(TimingModifier, FillsTheFreeSlotsOfBarsThatHaveNotesTheSameWayEveryTime)
{
    const auto filled = applied<Timing>({ { "timingDensity", 3 } }, drawn({ { 60, 60, 0, 480 },
                                                                            { 62, 80, 960, 480 },
                                                                            { 64, 100, 1920, 480 },
                                                                            { 65, 120, 2820, 480 },
                                                                            { 72, 90, 7680, 240 } }));

    // The added starts lie 60 ticks before a multiple of 480: 420, 900 and 1860 in the first bar,
    // 8580, 9540 and 10500 in the third. The bar from 3840 to 7680 has no notes and gets none.
    EXPECT_EQ(timesOf(filled), (Times { { 0, 480 },
                                        { 420, 480 },
                                        { 900, 480 },
                                        { 960, 480 },
                                        { 1860, 480 },
                                        { 1920, 480 },
                                        { 2820, 480 },
                                        { 7680, 240 },
                                        { 8580, 240 },
                                        { 9540, 240 },
                                        { 10500, 240 } }));
    // Added notes may take keys from another bar: the third bar holds only 72, but gains 64, 62
    // and 64. Exact values pass only if the choice is the same in each run.
    EXPECT_EQ(keysOf(filled), (KeyList { 60, 62, 64, 62, 65, 64, 65, 72, 64, 62, 64 }));
    EXPECT_EQ(fieldOf<int>(filled, &TransformedNote::velocity),
              (std::vector { 60, 107, 67, 80, 110, 100, 120, 90, 90, 90, 90 }));
}

TEST_F(TimingModifier, ANoteEndsWhereAnAddedOneOfItsKeyBegins)
{
    EXPECT_EQ(timesOf(applied<Timing>({ { "timingDensity", 1 } }, drawn({ { 60, 100, 0, 3840 } }))),
              (Times { { 0, 1860 }, { 1860, 3840 } }));
}

TEST_F(TimingModifier, RotatesWithinTheLoopThatTheNotesFill)
{
    const Times quarters { { 0, 960 }, { 960, 960 }, { 1920, 960 }, { 2880, 960 } };
    const Times byOne { { 960, 960 }, { 1920, 960 }, { 2880, 960 }, { 0, 960 } };

    EXPECT_EQ(rotated(quarters, 2, 1), byOne);
    EXPECT_EQ(rotated(quarters, 2, 29), byOne);
    // One step of resolution 1 is 1920 ticks. The first note moves to 1920 and is cut at the
    // loop's end, 3840; the second moves to 4920 and wraps to 1080.
    EXPECT_EQ(rotated({ { 0, 3000 }, { 3000, 840 } }, 1, 1), (Times { { 1920, 1920 }, { 1080, 840 } }));
}

TEST_F(TimingModifier, ANoteRotatedToJustBeforeTheLoopKeepsWhatReachesIntoIt)
{
    // The first two notes move to 3620 and 3720 and reach 80 and 120 ticks past the loop's end. A
    // single note at 0 is left of them, with the longer remainder.
    EXPECT_EQ(rotated({ { 1700, 300 }, { 1800, 240 }, { 3000, 840 } }, 1, 1), (Times { { 0, 120 }, { 1080, 840 } }));
}

TEST_F(TimingModifier, LeavesAHeldChordUnrotated)
{
    EXPECT_EQ(rotated({ { 0, -1 }, { 0, -1 } }, 1, 1), (Times { { 0, -1 }, { 0, -1 } }));
}

TEST_F(TimingModifier, ScalesLengthsByAPercentageAndCanTakeThatOutOfANote)
{
    const auto timing = make<Timing>();
    const auto length = timing->getAttachment("timingLength");
    const auto& record = length->getParamData();
    length->setValue(record.textToValue("50"));
    EXPECT_EQ(record.valueToText(record.range.snapToLegalValue(0.55f), 0, record), "55");

    auto notes = drawn({ { 60, 100, 480, 960 } });
    timing->apply(notes);
    EXPECT_EQ(timesOf(notes), (Times { { 480, 480 } }));

    NoteData note { .length = 480 };
    // The inverse of apply: at 50 percent, a length of 480 is divided by 0.5 and gives 960.
    timing->applyToNote(note);
    EXPECT_EQ(note.length, 960);
}

} // namespace
} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
