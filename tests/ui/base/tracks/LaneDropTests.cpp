/*
 * Tests dropping clips on a lane at two levels. LaneDropTest calls the lane's drop-target methods
 * directly, with a payload built from clips and a chosen x, and reads starts, lengths and uids
 * back from the track. LaneDragTest sends pointer paths to a view inside a drag container, so that
 * the strip's own scrolling takes part. Both get processor, selection and view from LaneFixture,
 * where 80 pixels make a bar, and pixel positions turn into ticks by that ratio.
 */
#include "ui/base/tracks/LaneFixture.h"

namespace Orvanta::UI::Base
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Testing::beat;
using Utility::DraggedItemInfo;

struct LaneDropTest : LaneFixture
{
    /** Drags the clips over the lane and lets go with the drag image's left edge at x. */
    void drop(const DraggedItemInfo& info, int x, juce::ModifierKeys keys = {})
    {
        // The modifiers must be in place before the lane is asked anything and stay until the drop
        // is done. The setter puts the old ones back when the function ends.
        const juce::ScopedValueSetter held(juce::ModifierKeys::currentModifiers, keys);
        const juce::DragAndDropTarget::SourceDetails details(info.toVar(), &source, { x, 26 });
        // A failed ASSERT leaves just this helper, so the calling test carries on without a drop
        // having taken place.
        ASSERT_TRUE(lane().isInterestedInDragSource(details));
        lane().itemDragEnter(details);
        lane().itemDragMove(details);
        lane().itemDropped(details);
    }

    // Replaces the selection by this one clip, so that the payload's set holds nothing left over
    // from an earlier drag in the same test.
    DraggedItemInfo dragOf(const std::shared_ptr<Clip>& dragged)
    {
        selection.clearSelection(Utility::SelectionGesture::continues);
        selection.addItem(dragged, Utility::SelectionGesture::finished);
        return { dragged, selection.getItems(), 0.0f, false };
    }

    int centreOf(Uid uid) const { return juce::roundToInt(cellOf(uid)->getFloatBoundsInParent().getCentreX()); }

    /** A chord of the Browse strip, which another arrangement holds. */
    std::shared_ptr<Clip> browseChord()
    {
        // The chord is built in the main arrangement at bar 20, clear of the bars the tests look
        // at, then copied over and deleted there, which leaves just the copy.
        auto& chordSets = *processor->getChordSetArrangement();
        const auto original = processor.addChord({ 62, 65, 69 }, 20 * bar, bar);
        const auto copy = chordSets.copyClip(clip(original), ActionContext::silent());
        chordSets.getMasterTrack()->attachClip(copy, 0.0, bar, ActionContext::silent());
        processor.arrangement().deleteClip(original, ActionContext::silent());
        auto& notes = *chordSets.getNoteSequence(copy);
        // A velocity of 50 marks the copy, so a test can tell whether a drop kept the source's
        // velocity or applied the project's default.
        notes.setVelocity(notes.getSortedNotes(), 50, ActionContext::silent());
        return chordSets.getClip(copy);
    }

    std::vector<double> startsOnMaster() const
    {
        std::vector<double> starts;

        for (const auto& placed : processor.master().getPlacedClips())
            starts.push_back(placed.start);

        return starts;
    }

    juce::Component source;
};

TEST_F(LaneDropTest, SwappedClipsTradePlacesAndKeepTheirOwnContentOffsets)
{
    auto& track = processor.addTrack({ .detached = true });
    const auto first = processor.addPhrase(track, 0.0, bar, { { 0.0, 60, beat } });
    const auto second = processor.addPhrase(track, bar, bar, { { 0.0, 72, beat }, { 2 * beat, 74, beat } });
    // Cuts the first beat off the second clip: it now starts at bar + beat, lasts three beats and
    // skips its note 72.
    track.setClipContentOffset(second, bar + beat, ActionContext::userEdit());
    show(track);
    const auto offsetOfSecond = track.getClipContentOffset(second);
    // Without an offset above zero, the comparison after the swap would hold even if offsets were
    // lost.
    ASSERT_GT(offsetOfSecond, 0.0);

    drop(dragOf(clip(first)), centreOf(second));

    // The first clip takes over the second's slot with its length, so it shrinks from a bar to
    // three beats, while its content is still read from 0.
    EXPECT_EQ(track.getClipStart(first), bar + beat);
    EXPECT_EQ(track.getClipLength(first), 3 * beat);
    EXPECT_EQ(track.getClipContentOffset(first), 0.0);
    EXPECT_EQ(track.getClipStart(second), 0.0);
    EXPECT_EQ(track.getClipContentOffset(second), offsetOfSecond);

    // The trimmed clip still plays what it played before the swap: not its cut-off first note.
    EXPECT_THAT(Testing::render(track), testing::Contains(testing::Field(&Testing::PlayedNote::key, 74)));
    EXPECT_THAT(Testing::render(track), testing::Not(testing::Contains(testing::Field(&Testing::PlayedNote::key, 72))));
}

TEST_F(LaneDropTest, AMainTrackChordMovedOntoAnotherSwapsAndWithAltPlacesACopy)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
    show(processor.master());

    drop(dragOf(clip(chords[0])), centreOf(chords[2]));
    EXPECT_EQ(processor.master().getClipStart(chords[0]), 2 * bar);
    EXPECT_EQ(processor.master().getClipStart(chords[2]), 0.0);

    // One undo takes back both halves of the swap, and the Alt drop below starts from chords at
    // bars 0, 1 and 2 again.
    processor->getUndoManager().undo();
    EXPECT_EQ(processor.master().getClipStart(chords[0]), 0.0);

    // Half a bar into the second chord, with the grid at one bar: the copy lands at bar 3, in the place of the third.
    drop(dragOf(clip(chords[0])), centreOf(chords[1]) + 20, juce::ModifierKeys::altModifier);
    // The drop's x is 120 + 20 = 140 pixels, or 1.75 bars, and the nearest bar line is 2 * bar,
    // where the third chord starts. The starts look the same as before the drop, so the uids below
    // have to show which chord went.
    EXPECT_EQ(startsOnMaster(), (std::vector { 0.0, bar, 2 * bar }));
    EXPECT_TRUE(processor.master().hasClip(chords[0]));
    EXPECT_TRUE(processor.master().hasClip(chords[1]));
    EXPECT_FALSE(processor.master().hasClip(chords[2]));
}

TEST_F(LaneDropTest, AChordFromAnotherArrangementReplacesPlacesOrInsertsByWhereItLands)
{
    processor.addChord(Testing::cMajor, 0.0, bar);
    const auto later = processor.addChord(Testing::gMajor, 2 * bar, bar);
    show(processor.master());
    const auto chordDuration = processor->getChordDurationInPpq() * beat;
    const auto velocity = juce::roundToInt(127.0f * processor->getProject().getDefaultVelocity());

    // Between the chords, where none starts: placed there.
    drop(dragOf(browseChord()), view->ticksToPixelsRounded(bar) + 5);
    const auto placed = processor.master().getClipUidAt(bar);
    ASSERT_NE(placed, noUid);
    EXPECT_EQ(processor.master().getClipLength(placed), chordDuration);

    for (const auto& note : processor.sequence(placed).getSortedNotes())
        EXPECT_EQ(note->velocity, velocity);

    // Where a chord starts, but off its centre: inserted, and the later chord moves right.
    const auto laterStart = processor.master().getClipStart(later);
    drop(dragOf(browseChord()), view->ticksToPixelsRounded(laterStart) + 5);
    // The later chord moves by the project's chord duration, the length a dropped chord gets, and
    // not by the length of the clip that was dragged.
    EXPECT_EQ(processor.master().getClipStart(later), laterStart + chordDuration);

    // On a chord's centre: the chord is replaced.
    const auto count = processor.master().getClipUidsSortedByStart().size();
    const auto replaced = processor.master().getClipUidAt(0.0);
    drop(dragOf(browseChord()), centreOf(replaced));
    // An unchanged count would also fit a drop that did nothing, so the next check makes sure that
    // the old chord is gone from the arrangement.
    EXPECT_EQ(processor.master().getClipUidsSortedByStart().size(), count);
    EXPECT_EQ(processor.arrangement().getClip(replaced), nullptr);
}

TEST_F(LaneDropTest, ALaneDragWithClipsCopiesThemAndLeavesTheCaptureAlone)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    auto& track = processor.addTrack();
    show(track);

    std::set<std::shared_ptr<Clip>> all { clip(chords[0]), clip(chords[1]) };
    // The closing true sets this payload apart from the pads of dragOf. With a set of two clips it
    // means copying them, though Alt is not held.
    const DraggedItemInfo handle(clip(chords[0]), all, 0.0f, true);
    drop(handle, view->ticksToPixelsRounded(bar));

    const auto& placed = track.getPlacedClips();
    ASSERT_EQ(placed.size(), 2u);
    // The pair keeps its spacing: chords from 0 and bar land at bar and 2 * bar.
    EXPECT_EQ(placed[0].start, bar);
    EXPECT_EQ(placed[1].start, 2 * bar);
    EXPECT_NE(clip(placed[0].clipUid)->getName(), "imported");
    EXPECT_EQ(processor.master().getClipUidsSortedByStart().size(), 2u) << "a copy, not a move";

    // Without entries it stands for the captured MIDI, of which there is none here.
    drop(DraggedItemInfo(nullptr, {}, 0.0f, true), 0);
    EXPECT_EQ(track.getPlacedClips().size(), 2u);
}

TEST_F(LaneDropTest, TheMainTrackTakesChordsAndOtherLanesTakeOtherClips)
{
    const auto chords = processor.addChords({ Testing::cMajor });
    auto& track = processor.addTrack({ .detached = true });
    const auto phrase = processor.addPhrase(track, 0.0, bar, { { 0.0, 60, beat } });
    show(processor.master());
    EXPECT_TRUE(lane().isInterestedInClip(clip(chords[0])));
    EXPECT_FALSE(lane().isInterestedInClip(clip(phrase)));

    // show() builds a new view, so lane() now returns a different lane, and the same two clips get
    // the opposite answers.
    show(track);
    EXPECT_FALSE(lane().isInterestedInClip(clip(chords[0])));
    EXPECT_TRUE(lane().isInterestedInClip(clip(phrase)));
}

TEST_F(LaneDropTest, TheDropPreviewShowsWhereTheDropWillLand)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    show(processor.master());
    const auto dragged = dragOf(browseChord());
    const juce::DragAndDropTarget::SourceDetails details(dragged.toVar(), &source,
                                                         { view->ticksToPixelsRounded(3 * bar), 26 });
    lane().itemDragEnter(details);
    lane().itemDragMove(details);
    // A snapshot comes before each reading of the preview tick, so the value read is that of the
    // lane as drawn after the move or the exit.
    Testing::snapshot(lane());
    EXPECT_EQ(lane().getLastPreviewTick(), 3 * bar);

    lane().itemDragExit(details);
    Testing::snapshot(lane());
    EXPECT_FALSE(lane().getLastPreviewTick().has_value());
}

/** The main track's strip in a window that carries drags, as the editor does. */
struct LaneDragTest : LaneFixture
{
    // JUCE runs a component's drag through a DragAndDropContainer among its parents, so the view
    // has to sit under one.
    struct DragHost final : juce::Component, juce::DragAndDropContainer
    {
    };

    void showInHost()
    {
        // The fixture's window goes before the view is replaced. Later, emplace destroys the
        // previous host window before it makes the new one, so the function can be called again
        // for each case.
        window.reset();
        view = std::make_unique<TrackViewComponent>(*processor, processor.master().shared_from_this(), &selection, 0.0f,
                                                    false);
        view->setShowScrollbarsOnHover(false);
        view->setSize(width, TrackComponent::laneHeight);
        host.setSize(width, TrackComponent::laneHeight);
        host.addAndMakeVisible(*view);
        hostWindow.emplace(host);
    }

    int viewX() const { return view->getViewport().getViewPositionX(); }

    /** Grabs a pad near its right edge, carries it to the point of the strip and holds it there while the drag goes
        on, as the display's own auto-repeat does for a pointer held still, then lets go. Each step moves the
        pointer, since JUCE passes on no drag that stays put. */
    void carry(Uid chord, int restX)
    {
        // The pointer events are sent to the view, so the cell's bounds are converted to the
        // view's coordinates, which take the scroll position into account.
        const auto cell = view->getLocalArea(cellOf(chord), cellOf(chord)->getLocalBounds());
        const juce::Point grab { cell.getRight() - grabbedFromRight, cell.getCentreY() };
        std::vector path { grab, juce::Point { restX, grab.y } };

        // For restX 60 the held points alternate between 60 and 62, so the pointer stays in one
        // zone while the strip keeps receiving drags.
        for (int repeat = 0; repeat < heldRepeats; ++repeat)
            path.push_back({ restX + 2 * (repeat % 2), grab.y });

        Testing::Ui::drag(*view, path);
    }

    static constexpr int grabbedFromRight = 10;
    static constexpr int heldRepeats = 24;
    // The host is declared before its window, so it is destroyed after it and the window never
    // outlives the component it shows.
    DragHost host;
    std::optional<Testing::TestWindow> hostWindow;
};

TEST_F(LaneDragTest, TheStripScrollsTowardsThePointerNotTheDraggedPadsLeftEdge)
{
    // Thirty bars of pads in a view of ten, seen from bar 10.
    const auto chords = processor.addChords(std::vector<Testing::Keys>(30, Testing::cMajor));
    constexpr int startView = 10 * 80;

    // With the view at pixel 800, the pad of bar 13 spans 241 to 319 and is grabbed at 309, which
    // is 68 from its left edge. Held at 60, its left edge lies at -8, yet the strip must stay put;
    // with the pointer itself at 5 it must scroll.
    const struct
    {
        int restX;
        int direction;
        const char* where;
    } cases[] {
        { width - 10, 1, "inside the right border" },
        { 60, 0, "outside the left border, with the pad's left edge inside it" },
        { 5, -1, "inside the left border" },
        { width / 2, 0, "in the middle" },
    };

    for (const auto& [restX, direction, where] : cases)
    {
        showInHost();
        view->getViewport().setViewPosition(startView, 0);
        ASSERT_EQ(viewX(), startView);

        carry(chords[13], restX);
        const auto moved = viewX() - startView;
        // Just the sign of the movement is compared, so the test does not depend on how far the
        // strip scrolls for each event.
        EXPECT_EQ(moved > 0 ? 1 : (moved < 0 ? -1 : 0), direction) << where << ": moved by " << moved;
        // Puts the pad back in bar 13, so the next case grabs it at the same place.
        processor->getUndoManager().undo();
    }
}

TEST_F(LaneDragTest, APadGrabbedNearItsRightEdgeIsCarriedPastTheVisibleEnd)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(10, Testing::cMajor));
    showInHost();
    // Read before the drag scrolls the view: 800 pixels are ten bars here, the exact length of the
    // row. A start beyond that can be reached just by scrolling during the drag.
    const auto visibleEnd = view->pixelsToTicks(static_cast<float>(width));

    carry(chords[2], width - 5);

    EXPECT_GT(viewX(), 0);
    EXPECT_GT(processor.master().getClipStart(chords[2]), visibleEnd) << viewX();
    Testing::saveScreenshot(host, "pad-carried-past-the-end");
}
} // namespace
} // namespace Orvanta::UI::Base
