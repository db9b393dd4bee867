/*
 * Drives the mediants tool with real clicks and drags and checks its rows by the chord names they
 * hold. A click in row 0, 1 or 2 fills the row after it, marks the chosen slot and adds the chord
 * to a separate row of played chords. Below row 0, which holds the scale, a row has chords only
 * once the row above was clicked, so the clicks within a test build on one another.
 */
#include "ui/layout/create/mediants/MediantsComponent.h"
#include "ui/layout/create/mediants/RowFixture.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;

constexpr int toolHeight = 500;
constexpr int offset = 52;

struct MediantsTool : RowFixture
{
    MediantsTool()
    {
        // The tool shares the page's one clip selection, so a test can select a chord through the
        // fixture instead of clicking it.
        tool = std::make_unique<MediantsComponent>(*page, &selection);
        tool->setContentOffset(offset);
        show(*tool, toolHeight);
    }

    ~MediantsTool() override
    {
        // Members of this struct are destroyed before the base destructor's body runs, so without
        // this the tool would go while the window is still open.
        window.reset();
        tool.reset();
    }

    Row row(int index) const { return rows().getMediantTrack(index); }
    Base::TrackComponent& lane(int index) const { return tool->getRow(index).getStrip()->getLane(); }
    int mark(int index) const { return page->getCreate().getMediantsSelectedRow(index); }
    std::size_t played() const { return row(State::Manager::lastPlayedRow).lock()->getClips().size(); }

    /** Clicks the chord in this slot of a row, as the user does. */
    void clickChord(int rowIndex, int slot)
    {
        auto* cell = lane(rowIndex).getClipComponent(slot);
        // A failed assertion returns from this helper only; the calling test runs on.
        ASSERT_NE(cell, nullptr) << "row " << rowIndex << " slot " << slot;
        Testing::Ui::click(*cell);
    }

    std::unique_ptr<MediantsComponent> tool;
};

TEST_F(MediantsTool, ShowsTheScaleAndLetsItsChordsBeDraggedOntoTheMainTrack)
{
    EXPECT_EQ(describeRow(row(0)), "C maj, D min, E min, F maj, G maj, A min, B dim");
    EXPECT_EQ(lane(0).getNumClipComponents(), 7);
    Testing::saveScreenshot(*tool, "mediants_tool", 1.0f);
    Testing::saveScreenshot(*tool, "mediants_tool", 2.0f);

    dragInHost(centreOf(*lane(0).getClipComponent(2)), slotCentre(*mainStrip, 0));

    EXPECT_EQ(mainTrackChords(), "E min");
}

TEST_F(MediantsTool, WalksFromChordToChordAndRemembersWhatWasPlayed)
{
    clickChord(0, 2);
    const auto firstMediants = describeRow(row(1));
    EXPECT_NE(firstMediants, "");
    EXPECT_EQ(mark(0), 2);
    EXPECT_EQ(describeRow(row(State::Manager::lastPlayedRow)), "E min");

    // The same chord selected again is played once, but fills the next row anew.
    const auto next = row(1).lock();
    // Taking one chord out makes the row differ from firstMediants, so the comparison below can
    // only hold if the row was filled again.
    next->deleteClip(next->getMasterTrack()->getClipUidsSortedByStart().front(), ActionContext::silent());
    const auto chosen = lane(0).getClipComponent(2)->getClip();
    selection.clearSelection(Utility::SelectionGesture::continues);
    selection.addItem(chosen, Utility::SelectionGesture::finished);
    EXPECT_EQ(played(), 1u);
    EXPECT_EQ(describeRow(row(1)), firstMediants);

    clickChord(1, 1);
    clickChord(2, 0);
    EXPECT_EQ(mark(1), 1);
    EXPECT_EQ(mark(2), 0);
    EXPECT_GT(lane(3).getNumClipComponents(), 0);

    // The last row fills nothing and marks nothing.
    clickChord(3, 0);
    // Four plays come from slots 2, 1, 0 and 0 of rows 0 to 3; selecting the first chord again
    // added none.
    EXPECT_EQ(played(), 4u);
    Testing::saveScreenshot(*tool, "mediants_tool_walked", 1.0f);
    Testing::saveScreenshot(*tool, "mediants_tool_walked", 2.0f);

    // Going back to the scale empties the rows that grew from the old choice.
    clickChord(0, 4);
    EXPECT_EQ(mark(0), 4);
    EXPECT_EQ(mark(1), State::Create::noMark);
    EXPECT_EQ(mark(2), State::Create::noMark);
    EXPECT_EQ(describeRow(row(2)), "");
    EXPECT_EQ(describeRow(row(3)), "");
}

TEST_F(MediantsTool, PlaysAChordOfAnotherRowThatHappensToShareTheLastOnesUid)
{
    clickChord(0, 0);
    clickChord(1, 0);
    clickChord(2, 0);

    // Each row counts the uids of its own clips, so chords of two rows may have the same one.
    const auto last = row(3).lock();
    const auto& placed = last->getMasterTrack()->getPlacedClips();
    // Holds the slot in row 3 first, then the number of the earlier row with the same uid.
    std::optional<std::pair<int, int>> twin;

    for (std::size_t slot = 0; slot < placed.size() && !twin; ++slot)
        for (int other = 0; other < 3 && !twin; ++other)
        {
            const auto order = row(other).lock()->getMasterTrack()->getClipUidsSortedByStart();
            if (const auto found = std::ranges::find(order, placed[slot].clipUid); found != order.end())
                twin = { static_cast<int>(slot), other };
        }

    ASSERT_TRUE(twin.has_value()) << "no two rows share a uid";
    const auto twinUid = placed[static_cast<std::size_t>(twin->first)].clipUid;
    const auto order = row(twin->second).lock()->getMasterTrack()->getClipUidsSortedByStart();
    const auto twinSlot = static_cast<int>(std::distance(order.begin(), std::ranges::find(order, twinUid)));

    // This makes the twin in row 3 the last chord played. Row 3 fills no other row, so twinSlot,
    // found beforehand, still points at the right cell.
    clickChord(3, twin->first);
    const auto before = played();
    clickChord(twin->second, twinSlot);

    // If chords were told apart by uid alone, the second click would pass for a repeat and the
    // count would stay at before.
    EXPECT_EQ(played(), before + 1);
}

TEST_F(MediantsTool, ClearAllKeepsTheScale)
{
    clickChord(0, 1);
    clickChord(1, 0);
    ASSERT_GT(played(), 0u);

    Testing::Ui::click(tool->getClearButton());

    EXPECT_EQ(describeRow(row(0)), "C maj, D min, E min, F maj, G maj, A min, B dim");

    for (const auto index : { 1, 2, 3, State::Manager::lastPlayedRow })
        EXPECT_EQ(describeRow(row(index)), "") << index;

    // Row 3 is left out because a click there sets no mark.
    for (const auto index : { 0, 1, 2 })
        EXPECT_EQ(mark(index), State::Create::noMark) << index;
}
} // namespace
} // namespace Orvanta::UI::Layout
