/*
 * Checks the two suggestion lanes, the bubbles and the variations grid, on their own in a plain
 * component instead of the whole editor. Each lane shows the master track of its own arrangement,
 * while both share one selection and one hover. The tests compare cell positions with fixed
 * rectangles, drag lassos with the mouse and replace the grid's chords to see what becomes
 * selected. Changes to a track reach the cells through the message loop, so the tests pump before
 * they read them.
 */
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "support/FinishedGestures.h"
#include "support/MessageLoop.h"
#include "support/TestDocument.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/suggest/SuggestBubblesComponent.h"
#include "ui/layout/suggest/SuggestVariationsGridComponent.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace Core::Sequencer;
using UI::Layout::SuggestBubblesComponent;
using UI::Layout::SuggestLane;
using UI::Layout::SuggestVariationsGridComponent;

/** Twenty chords on the master track of a suggestion arrangement, which the model leaves alone while the panel is
    closed, and a lane of each kind over them. */
struct Lanes : testing::Test
{
    Lanes()
    {
        for (auto* arrangement : { suggestions.get(), variations.get() })
        {
            // Whatever the track holds at the start goes, so that cell index and chord index agree
            // below.
            for (const auto uid : arrangement->getMasterTrack()->getClipUidsSortedByStart())
                arrangement->deleteClip(uid, ActionContext::unrecorded());

            for (int index = 0; index < numChords; ++index)
            {
                const auto uid = arrangement->createClip("Chord", true, ActionContext::unrecorded());
                // Each chord differs from the others: chord 0 is { 48, 52 } and chord 19 is { 67,
                // 71 }.
                arrangement->getClip(uid)->getNoteSequence()->setChord(
                    { static_cast<std::uint8_t>(48 + index), static_cast<std::uint8_t>(52 + index) },
                    ActionContext::unrecorded());
                // Chord n starts at n bars, so the order by start is the order of creation.
                arrangement->getMasterTrack()->attachClip(uid, index * Testing::bar, Testing::bar,
                                                          ActionContext::unrecorded());
            }
        }

        // The rectangles and drag points in the tests hold for these sizes only.
        bubbles.setSize(928, 404);
        grid.setSize(972, 355);
        holder.setSize(1000, 820);
        holder.addAndMakeVisible(bubbles);
        // The bubbles end at 404, so the grid at 420 does not overlap them and takes none of their
        // mouse events; it ends at 775, inside the holder.
        grid.setTopLeftPosition(0, 420);
        holder.addAndMakeVisible(grid);
        window.emplace(holder);
        Testing::pumpPendingMessages();
    }

    // The index must be that of an existing cell, since the component is used without a null
    // check.
    std::shared_ptr<Clip> clipOf(const SuggestLane& lane, int index) const
    {
        return lane.getLane().getClipComponent(index)->getClip();
    }

    // More than either lane has spots for, 16 and 18, so that both have cells to hide.
    static constexpr int numChords = 20;

    // The order of the members matters: the arrangements come from the processor and the lanes
    // from the arrangements and the selection. Destruction runs backwards, so the window goes
    // before the components it shows and the processor goes last.
    Testing::TestProcessor processor;
    const std::shared_ptr<Arrangement> suggestions = processor->getSuggestArrangement();
    const std::shared_ptr<Arrangement> variations = processor->getVariationsArrangement();
    UI::Utility::ClipSelection selection;
    UI::Utility::HoveredItem<std::shared_ptr<Clip>> hover;
    SuggestBubblesComponent bubbles { *processor, suggestions->getMasterTrack(), &selection, &hover };
    SuggestVariationsGridComponent grid { *processor, variations->getMasterTrack(), &selection, &hover };
    juce::Component holder;
    std::optional<Testing::TestWindow> window;
};

TEST_F(Lanes, CellsLieInTheirSpotsAndThoseBeyondTheLastSpotAreHidden)
{
    // The cases take the first, one middle and the last visible cell of each lane: 0, 5 and 15 of
    // the bubbles, 0, 7 and 17 of the grid.
    const struct
    {
        const SuggestLane& lane;
        int cell;
        juce::Rectangle<int> bounds;
    } cases[] {
        { bubbles, 0, { 392, 67, 132, 132 } }, { bubbles, 5, { 598, 172, 100, 100 } },
        { bubbles, 15, { 50, 210, 72, 72 } },  { grid, 0, { 50, 217, 132, 88 } },
        { grid, 7, { 222, 130, 124, 76 } },    { grid, 17, { 742, 50, 112, 68 } },
    };

    for (const auto& [lane, cell, bounds] : cases)
    {
        const auto* shown = lane.getLane().getClipComponent(cell);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible()) << cell;
        // A cell overlaps its rectangle by a pixel on each side.
        EXPECT_EQ(shown->getBounds().reduced(1), bounds) << cell;
    }

    // Surplus chords still have cells, which are only hidden: 16 to 19 in the bubbles, 18 and 19
    // in the grid.
    const struct
    {
        const SuggestLane& lane;
        int visible;
    } counts[] { { bubbles, 16 }, { grid, 18 } };

    for (const auto& [lane, visible] : counts)
    {
        // A shorter lane must stop the test here, as the loop below uses each cell without a null
        // check.
        ASSERT_EQ(lane.getLane().getNumClipComponents(), numChords);

        for (int index = 0; index < numChords; ++index)
            EXPECT_EQ(lane.getLane().getClipComponent(index)->isVisible(), index < visible) << index;
    }
}

TEST_F(Lanes, ALassoSelectsTheBubblesItTouchesAndAnEmptyOneSelectsNone)
{
    // From empty space left of bubble 12 (86, 144) down into bubble 15 (50, 210), short of bubble 14 (124, 210).
    Testing::Ui::drag(bubbles.getLane(), { 20, 150 }, { 100, 230 });
    EXPECT_EQ(selection.getItems(), (std::set { clipOf(bubbles, 12), clipOf(bubbles, 15) }));
    EXPECT_FALSE(bubbles.isLassoing());

    // This small drag in the corner meets no bubble, and without Shift it replaces the two
    // selected above by nothing.
    Testing::Ui::drag(bubbles.getLane(), { 5, 5 }, { 30, 30 });
    EXPECT_TRUE(selection.empty());
}

// A lasso combines with the page's selection as it begins, such as the variation that the grid chose itself.
TEST_F(Lanes, AShiftLassoKeepsWhatWasSelectedAnotherWay)
{
    Testing::Ui::drag(bubbles.getLane(), { 20, 150 }, { 100, 230 });
    ASSERT_EQ(selection.getItems(), (std::set { clipOf(bubbles, 12), clipOf(bubbles, 15) }));
    // The selection is changed directly, past the lane, so a lane that kept its own record of the
    // last lasso would bring bubble 15 back. The clearing continues a gesture that the added item
    // finishes.
    selection.clearSelection(UI::Utility::SelectionGesture::continues);
    selection.addItem(clipOf(bubbles, 3), UI::Utility::SelectionGesture::finished);

    // Counting begins after the setup, so only the gesture of the second lasso is counted.
    const Testing::FinishedGestures finished(selection);
    // This drag ends at y 175, above bubble 15 at 210, so it touches bubble 12 alone; bubble 3
    // comes from the selection before it.
    Testing::Ui::drag(bubbles.getLane(), { 20, 150 }, { 90, 175 }, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(selection.getItems(), (std::set { clipOf(bubbles, 3), clipOf(bubbles, 12) }));
    EXPECT_EQ(finished.count(), 1) << "one gesture for all the lasso's steps";
}

TEST_F(Lanes, NewVariationsSelectTheFirstOfThemAlone)
{
    // With a bubble selected beforehand, the result shows that new variations replace the shared
    // selection instead of adding to it.
    selection.addItem(clipOf(bubbles, 3), UI::Utility::SelectionGesture::finished);
    auto& track = *variations->getMasterTrack();

    for (const auto uid : track.getClipUidsSortedByStart())
        variations->deleteClip(uid, ActionContext::unrecorded());

    for (const auto& keys : { Testing::aMinor, Testing::cMajor })
    {
        const auto uid = variations->createClip("Chord", true, ActionContext::unrecorded());
        variations->getClip(uid)->getNoteSequence()->setChord(keys, ActionContext::unrecorded());
        track.attachClip(uid, track.getEndTime(), Testing::bar, ActionContext::unrecorded());
    }

    // The grid goes from twenty cells to two only as messages are handled, so the cells and the
    // selection are read after this wait.
    ASSERT_TRUE(Testing::pumpUntil([this] { return grid.getLane().getNumClipComponents() == 2; }));
    // A minor was attached first, so it has the earliest start.
    const auto first = variations->getClip(track.getClipUidsSortedByStart().front());
    EXPECT_EQ(selection.getItems(), std::set { first });
    EXPECT_EQ(clipOf(grid, 0), first);
}
} // namespace
