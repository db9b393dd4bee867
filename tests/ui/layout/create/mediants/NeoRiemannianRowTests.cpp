/*
 * Checks a row that builds its chords from one dropped on its first cell. The strip is shown
 * without the tool around it and gets its drags either by mouse through the host or by direct
 * calls to the lane's drag handlers. A chord dropped on the first cell fills the row and is
 * reported through onChordDropped, while a drop further right does neither. A clip that is no
 * chord lands and is reported, but nothing grows from it.
 */
#include "ui/layout/create/mediants/NeoRiemannianTrackViewComponent.h"
#include "ui/layout/create/mediants/RowFixture.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Components::NeoRiemannianTrackViewComponent;
using Components::RiemannianTrackComponent;
using Utility::DraggedItemInfo;

// The source chord comes first, then a slot without a chord, then five neighbours: seven entries
// but six clips.
constexpr auto cAndItsNeighbours = "C maj, none, C min, E min, A min, F min, C# min";

struct NeoRiemannianRow : RowFixture
{
    NeoRiemannianRow()
    {
        // Set explicitly so that each test starts with the same voicing, whatever the parameter's
        // default.
        page.set(ParameterIds::neoRiemannianMinimizeMovement, 0);
        strip = std::make_unique<NeoRiemannianTrackViewComponent>(*page, row().lock()->getMasterTrack(), &selection);
        // The count tells a drop that was ignored from one that landed without growing the row,
        // which the chord names alone would not show.
        strip->onChordDropped = [this] { ++dropsReported; };
        show(*strip, 60);
    }

    ~NeoRiemannianRow() override
    {
        window.reset();
        strip.reset();
    }

    Row row() const { return rows().getNeoRiemannianTrack(0); }
    RiemannianTrackComponent& lane() const { return strip->getLane(); }

    /** Hands the lane a drag of one clip whose image's left edge is at x, and lets go there. */
    void drop(const std::shared_ptr<Clip>& clip, int x)
    {
        const DraggedItemInfo info { clip, { clip }, 0.0f, false };
        const juce::DragAndDropTarget::SourceDetails details(info.toVar(), &source, { x, 26 });
        // JUCE asks a target this before it sends any drag callbacks, so the direct calls keep the
        // same order: interest, enter, move, drop.
        ASSERT_TRUE(lane().isInterestedInDragSource(details));
        lane().itemDragEnter(details);
        lane().itemDragMove(details);
        lane().itemDropped(details);
    }

    std::shared_ptr<Clip> mainChord(const Testing::Keys& keys)
    {
        // Starts the chord one bar after the start of the previous one: with one clip placed, the
        // next begins at 1 * bar. Chords added this way don't overlap.
        const auto uid = page.addChord(keys, static_cast<double>(page.master().getPlacedClips().size()) * Testing::bar,
                                       Testing::bar);
        return page->getMainArrangement()->getClip(uid);
    }

    std::unique_ptr<NeoRiemannianTrackViewComponent> strip;
    int dropsReported = 0;
    juce::Component source;
};

TEST_F(NeoRiemannianRow, AChordDraggedOntoTheEmptyRowGrowsTheRowFromIt)
{
    page.addChords({ Testing::cMajor });
    ASSERT_EQ(mainStrip->getLane().getNumClipComponents(), 1);
    Testing::saveScreenshot(*strip, "neo_riemannian_row_empty", 1.0f);
    Testing::saveScreenshot(*strip, "neo_riemannian_row_empty", 2.0f);

    dragInHost(slotCentre(*mainStrip, 0), slotCentre(*strip, 0));

    EXPECT_EQ(describeRow(row()), cAndItsNeighbours);
    EXPECT_EQ(dropsReported, 1);
    EXPECT_EQ(mainTrackChords(), "C maj") << "the main track keeps its chord";
    EXPECT_EQ(lane().getNumClipComponents(), 6);
    Testing::saveScreenshot(*strip, "neo_riemannian_row_filled", 1.0f);
    Testing::saveScreenshot(*strip, "neo_riemannian_row_filled", 2.0f);
}

TEST_F(NeoRiemannianRow, TakesADropOnlyOnItsFirstCell)
{
    const auto c = mainChord(Testing::cMajor);
    const auto a = mainChord(Testing::aMinor);

    // Cells are 80 wide. An image whose left edge is at 80 is still taken, but at 160 or 170 it is
    // not.
    drop(c, 170);
    EXPECT_EQ(describeRow(row()), "");
    EXPECT_EQ(dropsReported, 0) << "a drop further right is ignored entirely";

    drop(c, 80);
    EXPECT_EQ(describeRow(row()), cAndItsNeighbours);
    EXPECT_EQ(dropsReported, 1);

    // A filled row is grown again from a chord dropped on its first cell, and from no other.
    drop(a, 160);
    EXPECT_EQ(describeRow(row()), cAndItsNeighbours);
    // The new source replaces the whole row, not just its first chord. Only this drop raises the
    // count to 2; the one at 160 left it at 1.
    drop(a, 0);
    EXPECT_EQ(describeRow(row()), "A min, none, A maj, F maj, C maj, E maj, G# maj");
    EXPECT_EQ(dropsReported, 2);
}

TEST_F(NeoRiemannianRow, ShowsWhereADropWouldLandOnlyWhileEmpty)
{
    const auto c = mainChord(Testing::cMajor);
    const DraggedItemInfo info { c, { c }, 0.0f, false };
    const juce::DragAndDropTarget::SourceDetails over(info.toVar(), &source, { 20, 26 });

    lane().itemDragEnter(over);
    lane().itemDragMove(over);
    EXPECT_TRUE(lane().isDragOver());
    lane().itemDragExit(over);
    EXPECT_FALSE(lane().isDragOver());

    drop(c, 0);
    // The checks below mean something only once the row is filled, because an empty row does show
    // the preview at this same position.
    ASSERT_GT(lane().getNumClipComponents(), 0);
    lane().itemDragEnter(over);
    lane().itemDragMove(over);
    EXPECT_FALSE(lane().isDragOver()) << "a filled row shows no preview";
}

TEST_F(NeoRiemannianRow, ReportsADropOfAClipThatIsNoChordWithoutGrowing)
{
    auto& main = *page->getMainArrangement();
    const auto uid = main.createClip("phrase", false, ActionContext::silent());
    // A single note, one beat long in a clip of one bar, is not taken for a chord, which the
    // assertion below confirms before the drop.
    main.getNoteSequence(uid)->createNote({ .key = 60, .velocity = 100, .start = 0.0, .length = Testing::beat },
                                          ActionContext::silent());
    main.getMasterTrack()->attachClip(uid, 0.0, Testing::bar, ActionContext::silent());
    ASSERT_FALSE(main.getNoteSequence(uid)->isChord());

    drop(main.getClip(uid), 0);

    EXPECT_EQ(dropsReported, 1);
    // One clip means that only the dropped one is there; a grown row would hold six.
    EXPECT_EQ(row().lock()->getMasterTrack()->getPlacedClips().size(), 1u)
        << "it lands as in any lane, and the row is not grown";
}

TEST_F(NeoRiemannianRow, CentresItsDropZoneOnTheLane)
{
    // The zone keeps its size of 78 by 50 at each width. Its top is (60 - 50) / 2 = 5. In the wide
    // lane it sits in the first cell, at (80 - 78) / 2 = 1, and not in the middle of the 566. In a
    // lane of 60 it starts at (60 - 78) / 2 = -9 and so sticks out on both sides.
    const struct
    {
        int width;
        juce::Rectangle<int> zone;
    } cases[] {
        { 566, { 1, 5, 78, 50 } },
        { 79, { 1, 5, 78, 50 } },
        { 60, { -9, 5, 78, 50 } },
    };

    for (const auto& [laneWidth, zone] : cases)
    {
        lane().setSize(laneWidth, 60);
        EXPECT_EQ(lane().getDropZoneBounds(), zone) << laneWidth;
    }
}
} // namespace
} // namespace Orvanta::UI::Layout
