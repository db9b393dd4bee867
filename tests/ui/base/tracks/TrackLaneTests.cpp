/*
 * Checks how a lane keeps its cells in step with its track, and how pointer gestures on it become
 * clip edits. The first tests edit the track through the arrangement, undo and redo, and compare
 * the lane's cells in their order with the clips sorted by start. The later ones mostly send
 * clicks and edge drags and read back placements, selection and rendered notes. Edits grouped in a
 * ScopedTransaction form one undo step, so tests that check the finished step close its block
 * first.
 */
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "support/MessageLoop.h"
#include "ui/base/tracks/LaneFixture.h"

#include <array>

namespace Orvanta::UI::Base
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Testing::beat;
using Testing::render;

struct TrackLaneTest : LaneFixture
{
    // The defaulted comparison is exact, without a tolerance for the doubles, so a placement has
    // to land precisely on the expected tick.
    struct Placement
    {
        double start, length, contentOffset;
        bool operator==(const Placement&) const = default;
    };

    // Two notes with a gap between them, so trimming either end of a clip changes what is
    // rendered: phrase(60) plays 60 at the start and 62 on the third beat.
    static Testing::PlayedNotes phrase(int key) { return { { 0.0, key, beat }, { 2 * beat, key + 2, beat } }; }

    static Placement placementOf(const Track& track, Uid uid)
    {
        const auto placement = track.getClipPlacement(uid);
        return { placement.start, placement.length, placement.contentOffset };
    }

    // Follows the lane's own cell index and not the x positions, so a comparison with the sorted
    // clips also catches cells that are drawn in the right place but kept in the wrong order.
    std::vector<Uid> cellsInOrder() const
    {
        std::vector<Uid> uids;

        for (int i = 0; i < lane().getNumClipComponents(); ++i)
            uids.push_back(lane().getClipComponent(i)->getClip()->getUid());

        return uids;
    }
};

TEST_F(TrackLaneTest, ShowsOneCellPerClipWhereverItsUpdatesComeFrom)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
    show(processor.master());

    ASSERT_EQ(lane().getNumClipComponents(), 3);
    EXPECT_NE(dynamic_cast<Components::ChordComponent*>(cellOf(chords[1])), nullptr);
    // Bar 1 starts at pixel 80 and the cell is inset by one pixel on each side, which gives x 81
    // and width 78.
    EXPECT_EQ(cellOf(chords[1])->getFloatBoundsInParent(), juce::Rectangle<float>(81.0f, 1.0f, 78.0f, 50.0f));

    processor.arrangement().deleteClip(chords[0], ActionContext::userEdit());
    EXPECT_EQ(lane().getNumClipComponents(), 2);
    EXPECT_EQ(cellOf(chords[0]), nullptr);

    // A lane that follows explicit rebuilds only, as the Browse strips do, used to stack a cell on every rebuild.
    lane().setIgnoreTrackNotifications(true);
    processor.addChords({ Testing::gMajor });

    // Choosing two different scales in turn means that at least one of them changes the selection,
    // whatever was selected before.
    for (const auto* name : { "D Major scale", "A Minor scale" })
    {
        processor->getBrowse().setSelectedScale(Core::MusicTheory::ScalesData::getInstance()->getScale(name)->getId());
        processor.settle();
    }

    // One of the three chords was deleted and one was added, so three cells remain, provided the
    // rebuilds did not stack any.
    EXPECT_EQ(lane().getNumClipComponents(), 3);
    std::set<Components::ClipComponent*> cells;

    for (const auto uid : processor.master().getClipUidsSortedByStart())
        cells.insert(cellOf(uid));

    // A set drops duplicates, so three entries mean that no two clips share a cell. A missing cell
    // would enter as nullptr and still count, hence the check after this one.
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_FALSE(cells.contains(nullptr));
}

TEST_F(TrackLaneTest, FollowsAWholeEditWithOneCellPerClipInTheOrderOfTheirStarts)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    auto& master = processor.master();
    auto& undoManager = processor->getUndoManager();
    show(master);

    // Copies the second chord, which stays in place throughout, since the first one is detached
    // during the paste.
    const auto copyAt = [&](double start)
    {
        const auto copy = processor.arrangement().copyClip(clip(chords[1]), ActionContext::userEdit());
        master.attachClip(copy, start, bar, ActionContext::userEdit());
        return copy;
    };

    // As a paste does: the first chord goes, and copies come after the second and in its place.
    {
        // The inner block ends the transaction before the checks below, so they see the lane after
        // the finished step.
        const UndoManager::ScopedTransaction transaction(undoManager, "Paste");
        master.detachClip(chords[0], ActionContext::userEdit());

        // The starts are deliberately out of order, so the lane has to sort its cells and cannot
        // just append them.
        for (const auto start : { 3.0, 2.0, 4.0, 0.0 })
            copyAt(start * bar);
    }

    const auto pasted = master.getClipUidsSortedByStart();
    ASSERT_EQ(pasted.size(), 5u);
    EXPECT_EQ(cellsInOrder(), pasted);
    // The sorted starts are bars 0 to 4, so index 3 lies at 3 * 80 + 1 = 241.
    EXPECT_EQ(cellOf(pasted[3])->getFloatBoundsInParent(), juce::Rectangle<float>(241.0f, 1.0f, 78.0f, 50.0f));

    undoManager.undo();
    EXPECT_EQ(cellsInOrder(), chords);
    undoManager.redo();
    EXPECT_EQ(cellsInOrder(), pasted);

    // A drag keeps its step open across messages, and the lane follows it before it ends.
    const UndoManager::ScopedTransaction drag(undoManager, "Drag");
    master.setClipLength(pasted[4], 2 * bar, ActionContext::userEdit());
    master.detachClip(pasted[0], ActionContext::userEdit());
    const auto first = copyAt(0.0);
    // The new clip's cell must exist right after the edit, with no message pumped. The order of
    // the whole row is given until the pump below to settle.
    EXPECT_EQ(cellOf(first)->getFloatBoundsInParent(), juce::Rectangle<float>(1.0f, 1.0f, 78.0f, 50.0f));
    EXPECT_TRUE(Testing::pumpUntil([&] { return cellsInOrder() == master.getClipUidsSortedByStart(); }));
    // A clip of two bars from bar 4 covers 160 pixels from 320, less the one-pixel inset on each
    // side: x 321, width 158.
    EXPECT_EQ(cellOf(pasted[4])->getFloatBoundsInParent(), juce::Rectangle<float>(321.0f, 1.0f, 158.0f, 50.0f));
}

TEST_F(TrackLaneTest, KeepsItsCellsInOrderAsARowGrowsAtItsEnd)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    auto& master = processor.master();
    auto& undoManager = processor->getUndoManager();
    show(master);

    // Takes the context as a parameter, so that the last step can place a clip without notifying
    // the lane.
    const auto copyAt = [&](double start, const ActionContext& context)
    {
        const auto copy = processor.arrangement().copyClip(clip(chords[1]), context);
        master.attachClip(copy, start, bar, context);
        return copy;
    };

    // As detection fills its row: each edit places clips after all the others, and may change one in place.
    {
        const UndoManager::ScopedTransaction transaction(undoManager, "Detect");
        copyAt(2 * bar, ActionContext::userEdit());
        copyAt(3 * bar, ActionContext::userEdit());
    }

    EXPECT_EQ(cellsInOrder(), master.getClipUidsSortedByStart());
    {
        const UndoManager::ScopedTransaction transaction(undoManager, "Detect");
        // Placing a clip and changing its chord inside one transaction gives the lane two kinds of
        // change for the same new clip, which must still end up with one cell.
        const auto last = copyAt(4 * bar, ActionContext::userEdit());
        processor.arrangement().getNoteSequence(last)->setChordFromPitches(
            Core::MusicTheory::ChordsData::getInstance()->identifyChord({ 60, 64, 67 }), ActionContext::userEdit());
    }

    const auto grown = master.getClipUidsSortedByStart();
    ASSERT_EQ(grown.size(), 5u);
    EXPECT_EQ(cellsInOrder(), grown);
    EXPECT_EQ(cellOf(grown[4])->getFloatBoundsInParent(), juce::Rectangle<float>(321.0f, 1.0f, 78.0f, 50.0f));

    // A clip placed without a word before one placed last still gets its cell, in its place.
    {
        const UndoManager::ScopedTransaction transaction(undoManager, "Detect");
        // The lane is not told about this removal or the copy that fills the gap. The notified
        // append at bar 5 has to make it pick up both, or the old cell would stay and the new one
        // would be missing.
        master.detachClip(grown[1], ActionContext::userEdit().withoutNotify());
        copyAt(bar, ActionContext::userEdit().withoutNotify());
        copyAt(5 * bar, ActionContext::userEdit());
    }

    EXPECT_EQ(cellsInOrder(), master.getClipUidsSortedByStart());
    // Five clips, less the one detached, plus two copies make six.
    EXPECT_EQ(lane().getNumClipComponents(), 6);

    undoManager.undo();
    EXPECT_EQ(cellsInOrder(), grown);
}

TEST_F(TrackLaneTest, AppendsAndRemovesClipsOutOfViewWithoutWalkingTheRow)
{
    // A long row, of which the lane makes cells only near the view at its start.
    constexpr int numBars = 200;
    const std::vector<Testing::Keys> row(numBars, Testing::cMajor);
    const auto chords = processor.addChords(row);
    auto& master = processor.master();
    auto& undoManager = processor->getUndoManager();
    // Built by hand because show() does not pass Cells::inView. The window goes before the view it
    // shows is replaced.
    window.reset();
    view = std::make_unique<TrackViewComponent>(*processor, master.shared_from_this(), &selection, 0.0f, false,
                                                TrackComponent::Cells::inView);
    view->setSize(width, TrackComponent::laneHeight);
    view->setShowScrollbarsOnHover(false);
    window = std::make_unique<Testing::TestWindow>(*view);
    processor.settle();

    // These bounds guard the premise: some cells exist, but fewer than half the row, so the edits
    // at its far end really concern clips without cells.
    const auto numCells = lane().getNumClipComponents();
    ASSERT_GT(numCells, 0);
    ASSERT_LT(numCells, numBars / 2);
    // Taken after the lane has settled, so a later difference can come just from the edits below.
    const auto wholeUpdates = lane().getNumWholeUpdates();

    // As a long detection adds its chords, an edit each, placing each and then giving it its notes, and as a clearing
    // takes them away.
    const auto gMajor = Core::MusicTheory::ChordsData::getInstance()->identifyChord({ 55, 59, 62 });

    // Each round is a transaction of its own, so the lane handles twenty separate updates and not
    // one large one. The copies land on bars 200 to 219.
    for (int index = 0; index < 20; ++index)
    {
        const UndoManager::ScopedTransaction transaction(undoManager, "Detect");
        const auto copy = processor.arrangement().copyClip(clip(chords[0]), ActionContext::userEdit());
        master.attachClip(copy, (numBars + index) * bar, bar, ActionContext::userEdit());
        processor.arrangement().getNoteSequence(copy)->setChordFromPitches(gMajor, ActionContext::userEdit());
    }

    // Removes the original chords from bar 199 down to bar 180, which leaves a gap before the
    // appended ones.
    for (int index = 0; index < 20; ++index)
    {
        const UndoManager::ScopedTransaction transaction(undoManager, "Clear");
        master.detachClip(chords[static_cast<std::size_t>(numBars - 1 - index)], ActionContext::userEdit());
    }

    // An unchanged count shows that neither the appends nor the removals made the lane go through
    // its whole row.
    EXPECT_EQ(lane().getNumWholeUpdates(), wholeUpdates);
    EXPECT_EQ(lane().getNumClipComponents(), numCells);
    EXPECT_EQ(cellsInOrder(), std::vector<Uid>(chords.begin(), chords.begin() + numCells));

    // In view the appended clips have their cells, in their places.
    view->getViewport().setViewPosition(view->ticksToPixelsRounded((numBars + 19) * bar) - width / 2, 0);
    // The last two clips are those of bars 219 and 218, so their cells must lie exactly one bar's
    // width apart.
    const auto sorted = master.getClipUidsSortedByStart();
    const auto last = sorted.back();
    const auto beforeLast = sorted[sorted.size() - 2];
    ASSERT_NE(cellOf(last), nullptr);
    ASSERT_NE(cellOf(beforeLast), nullptr);
    EXPECT_EQ(cellOf(last)->getX(), cellOf(beforeLast)->getX() + TrackViewComponent::barWidth);
    // The expected list is built from the cells that exist, so the check covers their order
    // without fixing how many the lane makes for this view.
    EXPECT_EQ(cellsInOrder(),
              [&]
              {
                  std::vector<Uid> made;

                  for (const auto uid : sorted)
                      if (cellOf(uid) != nullptr)
                          made.push_back(uid);

                  return made;
              }());
}

TEST_F(TrackLaneTest, AClickInTheSlotUnderAChordAddsAClipOfItsLength)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor }, 2 * bar);
    auto& track = processor.addTrack();
    const auto existing = processor.addFollower(track, 0.0, 2 * bar);
    show(track);

    // Bar 1 lies in the middle of the first chord, which spans two bars and already has its
    // follower below it, so the click must not add a second clip there.
    Testing::Ui::click(lane(), at(bar));
    EXPECT_EQ(track.getClipUidsSortedByStart().size(), 1u) << "the first chord has its clip already";

    Testing::Ui::click(lane(), at(3 * bar));
    const auto uids = track.getClipUidsSortedByStart();
    ASSERT_EQ(uids.size(), 2u);
    EXPECT_EQ(uids[0], existing);
    // The click was at bar 3, but the new clip takes the chord's start and length and so begins at
    // bar 2.
    EXPECT_EQ(placementOf(track, uids[1]), (Placement { 2 * bar, 2 * bar, 0.0 }));
    EXPECT_TRUE(selection.contains(clip(uids[1])));
    EXPECT_EQ(selection.size(), 1u);

    processor->getUndoManager().undo();
    EXPECT_EQ(track.getClipUidsSortedByStart().size(), 1u);
}

TEST_F(TrackLaneTest, AnEdgeDragTrimsTheNeighbourAndDraggingBackRestoresItsNotes)
{
    processor.set(ParameterIds::gridSize, -2.0f);
    auto& track = processor.addTrack({ .detached = true });
    const auto first = processor.addPhrase(track, 0.0, bar, phrase(60));
    const auto second = processor.addPhrase(track, bar, bar, phrase(72));
    show(track);
    const auto before = render(track);
    // Three pixels inside the clip's end, at x 77, so the pointer takes the first clip's right
    // edge and not the second clip's left one.
    const auto rightEdgeOfFirst = at(bar) - juce::Point<int>(3, 0);
    const auto halfwayIntoSecond = rightEdgeOfFirst + juce::Point<int>(40, 0);

    Testing::Ui::drag(*view, rightEdgeOfFirst, halfwayIntoSecond);
    // 40 pixels are half a bar: the first clip grows to 1.5 bars, and the second loses its first
    // half instead of being pushed along.
    EXPECT_EQ(placementOf(track, first), (Placement { 0.0, 1.5 * bar, 0.0 }));
    EXPECT_EQ(track.getClipStart(second), 1.5 * bar);
    EXPECT_EQ(track.getClipLength(second), 0.5 * bar);

    processor->getUndoManager().undo();
    EXPECT_EQ(render(track), before) << "the whole drag is one undo step";

    // Over the neighbour and back, in one gesture: the neighbour's content offset comes back with its start.
    Testing::Ui::drag(*view, { rightEdgeOfFirst, halfwayIntoSecond, rightEdgeOfFirst });
    EXPECT_EQ(placementOf(track, second), (Placement { bar, bar, 0.0 }));
    EXPECT_EQ(render(track), before);
}

TEST_F(TrackLaneTest, AnEdgeNeverCrossesTheNextSelectedClipNorShrinksBelowTheGrid)
{
    processor.set(ParameterIds::gridSize, -2.0f);
    auto& track = processor.addTrack({ .detached = true });
    const auto first = processor.addPhrase(track, 0.0, bar, phrase(60));
    const auto second = processor.addPhrase(track, 2 * bar, bar, phrase(72));
    show(track);
    selection.addItem(clip(first), Utility::SelectionGesture::continues);
    selection.addItem(clip(second), Utility::SelectionGesture::finished);

    const auto rightEdgeOfFirst = at(bar) - juce::Point<int>(3, 0);
    // 300 pixels are 3.75 bars, far past the second clip at bar 2, so the edge has to stop there
    // and the length ends at two bars.
    Testing::Ui::drag(*view, rightEdgeOfFirst, rightEdgeOfFirst + juce::Point<int>(300, 0));
    EXPECT_EQ(track.getClipLength(first), 2 * bar);
    EXPECT_EQ(track.getClipStart(second), 2 * bar);

    // There is no undo in between: the edge now lies at bar 2 and is pulled almost to the clip's
    // start, where one beat of length must remain.
    Testing::Ui::drag(*view, at(2 * bar) - juce::Point<int>(3, 0), { 2, TrackComponent::laneHeight / 2 });
    EXPECT_EQ(track.getClipLength(first), beat);
}

TEST_F(TrackLaneTest, SeveralSelectedEdgesMoveTogetherUpToTheirNeighboursOnTheGridInOneUndoStep)
{
    // Bars 0, 1, 3 and 5 hold a clip each; all but the first are selected, and one of the second's edges is dragged.
    struct Case
    {
        const char* name;
        bool left;
        int pixels;
        std::array<Placement, 4> expected;
    };

    // 160 pixels are two bars, but each clip stops at its own neighbour: to the right, the clips
    // of bars 1 and 3 gain a bar or two as their gaps allow, and the last gains both bars. 27
    // pixels are 1.35 beats and snap to one beat. Trimming a left edge by that beat raises the
    // content offset by a beat as well, so the notes keep their places in time.
    const std::array cases {
        Case { "right edges past the next clip",
               false,
               160,
               { { { 0.0, bar, 0.0 }, { bar, 2 * bar, 0.0 }, { 3 * bar, 2 * bar, 0.0 }, { 5 * bar, 3 * bar, 0.0 } } } },
        Case {
            "right edges between grid lines",
            false,
            -27,
            { { { 0.0, bar, 0.0 }, { bar, 3 * beat, 0.0 }, { 3 * bar, 3 * beat, 0.0 }, { 5 * bar, 3 * beat, 0.0 } } } },
        Case { "left edges past the previous clip",
               true,
               -160,
               { { { 0.0, bar, 0.0 }, { bar, bar, 0.0 }, { 2 * bar, 2 * bar, 0.0 }, { 4 * bar, 2 * bar, 0.0 } } } },
        Case { "left edges between grid lines",
               true,
               27,
               { { { 0.0, bar, 0.0 },
                   { bar + beat, 3 * beat, beat },
                   { 3 * bar + beat, 3 * beat, beat },
                   { 5 * bar + beat, 3 * beat, beat } } } },
    };

    processor.set(ParameterIds::gridSize, -2.0f);
    auto& track = processor.addTrack({ .detached = true });
    std::vector<Uid> uids;

    for (const auto& [start, key] : { std::pair(0.0, 60), { bar, 64 }, { 3 * bar, 67 }, { 5 * bar, 72 } })
        uids.push_back(processor.addPhrase(track, start, bar, phrase(key)));

    show(track);
    const auto before = render(track);

    for (const auto& [name, left, pixels, expected] : cases)
    {
        SCOPED_TRACE(name);
        // Each case selects the three clips afresh. The additions are marked as continuing, and
        // finishSelectionGesture closes them as one gesture.
        selection.clearSelection(Utility::SelectionGesture::continues);

        for (const auto uid : { uids[1], uids[2], uids[3] })
            selection.addItem(clip(uid), Utility::SelectionGesture::continues);

        selection.finishSelectionGesture();
        // Grabs the clip of bar 3, the middle one of the selected three, at x 243 for its left
        // edge or 317 for its right one.
        const auto edge = left ? at(3 * bar) + juce::Point<int>(3, 0) : at(4 * bar) - juce::Point<int>(3, 0);
        Testing::Ui::drag(*view, edge, edge + juce::Point<int>(pixels, 0));

        for (std::size_t index = 0; index < uids.size(); ++index)
        {
            const auto placement = placementOf(track, uids[index]);
            EXPECT_EQ(placement, expected[index])
                << "clip " << index << " at " << placement.start << ", " << placement.length << " long, content from "
                << placement.contentOffset;
        }

        processor->getUndoManager().undo();
        EXPECT_EQ(render(track), before) << "the whole drag is one undo step";
        // Rendering compares just the notes that sound, so the placement is checked too.
        EXPECT_EQ(placementOf(track, uids[2]), (Placement { 3 * bar, bar, 0.0 }));
    }
}

TEST_F(TrackLaneTest, SeveralSelectedLeftEdgesStopAtTheLatestEndBeforeThemNotAtTheNearestClip)
{
    // A clip over the first three bars holds a shorter one in bar 1; the clips of bars 4 and 6 are selected.
    processor.set(ParameterIds::gridSize, -2.0f);
    auto& track = processor.addTrack({ .detached = true });
    processor.addPhrase(track, 0.0, 3 * bar, phrase(60));
    processor.addPhrase(track, bar, bar, phrase(64));
    const auto fourth = processor.addPhrase(track, 4 * bar, bar, phrase(67));
    const auto sixth = processor.addPhrase(track, 6 * bar, bar, phrase(72));
    show(track);
    selection.addItem(clip(fourth), Utility::SelectionGesture::continues);
    selection.addItem(clip(sixth), Utility::SelectionGesture::finished);

    const auto leftEdgeOfFourth = at(4 * bar) + juce::Point<int>(3, 0);
    // 160 pixels ask for two bars, but the long clip ends at bar 3. The short one starts later and
    // ends at bar 2, so taking the nearest start as the limit would let the fourth clip run into
    // the long one.
    Testing::Ui::drag(*view, leftEdgeOfFourth, leftEdgeOfFourth - juce::Point<int>(160, 0));
    EXPECT_EQ(track.getClipStart(fourth), 3 * bar);
    // This clip stops at bar 5, where the fourth clip ended before the drag.
    EXPECT_EQ(track.getClipStart(sixth), 5 * bar);
}

TEST_F(TrackLaneTest, AnEdgeDragLeavesClipsSelectedInAnotherArrangementAlone)
{
    processor.set(ParameterIds::gridSize, -2.0f);
    auto& track = processor.addTrack({ .detached = true });
    const auto first = processor.addPhrase(track, 0.0, bar, phrase(60));
    show(track);

    // A pad of the chord-set row, selected beside this lane's clip.
    auto& elsewhere = *processor->getChordSetArrangement();
    const auto context = Core::Sequencer::ActionContext::userEdit();
    const auto copied = elsewhere.copyClip(clip(first), context);
    ASSERT_NE(copied, Core::Sequencer::noUid);
    auto& otherTrack = *elsewhere.getMasterTrack();
    // The copy has the same start and length as this lane's clip, so a drag that matched selected
    // clips by position alone would change it too.
    otherTrack.attachClip(copied, { 0.0, bar, 0.0 }, context);
    selection.addItem(clip(first), Utility::SelectionGesture::continues);
    selection.addItem(elsewhere.getClip(copied), Utility::SelectionGesture::finished);

    const auto rightEdgeOfFirst = at(bar) - juce::Point<int>(3, 0);
    Testing::Ui::drag(*view, rightEdgeOfFirst, rightEdgeOfFirst + juce::Point<int>(40, 0));
    EXPECT_EQ(track.getClipLength(first), 1.5 * bar);
    EXPECT_EQ(otherTrack.getClipLength(copied), bar);
}

TEST_F(TrackLaneTest, AClickOnEmptySpaceClearsTheSelectionUnlessShiftIsHeld)
{
    const auto chords = processor.addChords({ Testing::cMajor });
    show(processor.master());
    selection.addItem(clip(chords[0]), Utility::SelectionGesture::finished);

    // The one chord fills bar 0, so bar 5 is empty space.
    Testing::Ui::click(lane(), at(5 * bar), juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(selection.size(), 1u);

    Testing::Ui::click(lane(), at(5 * bar));
    EXPECT_TRUE(selection.empty());
}

TEST_F(TrackLaneTest, TheScissorsSplitAtTheGridAndTheMuteToolSwapsEachMuteState)
{
    processor.set(ParameterIds::gridSize, -2.0f);
    auto& track = processor.addTrack({ .detached = true });
    const auto first = processor.addPhrase(track, 0.0, bar, phrase(60));
    const auto second = processor.addPhrase(track, bar, bar, phrase(72));
    show(track);

    lane().setToolMode(static_cast<int>(TrackComponent::ToolMode::split));
    // The click is 100 ticks past the first beat, yet the cut falls on the beat itself. The piece
    // cut off brings the clip count from two to three.
    Testing::Ui::click(lane(), at(beat + 100));
    EXPECT_EQ(track.getClipLength(first), beat);
    ASSERT_EQ(track.getClipUidsSortedByStart().size(), 3u);

    lane().setToolMode(static_cast<int>(TrackComponent::ToolMode::mute));
    // Muting the second clip beforehand gives the selection mixed states, so the click must flip
    // each clip on its own and not set both to one value.
    clip(second)->getProperties().set<bool>(Clip::Keys::mute, true, ActionContext::userEdit());
    selection.clearSelection(Utility::SelectionGesture::continues);
    selection.addItem(clip(first), Utility::SelectionGesture::continues);
    selection.addItem(clip(second), Utility::SelectionGesture::finished);

    // After the split the first clip is one beat wide, so half a beat still hits it.
    Testing::Ui::click(lane(), at(beat / 2));
    EXPECT_TRUE(clip(first)->isMuted());
    EXPECT_FALSE(clip(second)->isMuted());

    // One undo takes back both flips but leaves the mute that was set before the click.
    processor->getUndoManager().undo();
    EXPECT_FALSE(clip(first)->isMuted());
    EXPECT_TRUE(clip(second)->isMuted());
}

TEST_F(TrackLaneTest, ALengthLimitedLaneFitsNewClipsIntoItsFirstEightBars)
{
    auto& track = processor.addTrack();
    show(track);
    lane().setLengthLimited(true);

    // The result and the length are checked separately: at bar 7.5 the call returns false and
    // still cuts the length to the half bar left before bar 8, while at bar 8 it returns false and
    // leaves the length as it was.
    const struct
    {
        double start, length;
        bool fits;
        double fitted;
    } cases[] {
        { 3 * bar, 3 * bar, true, bar },
        { 7.5 * bar, bar, false, 0.5 * bar },
        { 8 * bar, bar, false, bar },
    };

    // Bound by value because fitNewClipLength changes the length it is given, and the table is
    // const.
    for (auto [start, length, fits, fitted] : cases)
    {
        EXPECT_EQ(lane().fitNewClipLength(start, length), fits) << start;
        EXPECT_EQ(length, fitted) << start;
    }
}
} // namespace
} // namespace Orvanta::UI::Base
