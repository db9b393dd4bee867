#include "support/FinishedGestures.h"
#include "support/MessageLoop.h"
#include "sync/SyncManager.h"
#include "ui/layout/main/maintrack/MainTrackFixture.h"

#include <stdexcept>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;

struct MainTrackStripTest : MainTrackFixture
{
    /** A point of the strip over the lane, at a tick of the main track. */
    juce::Point<int> stripPointAt(double ticks) const { return strip->getLocalPoint(&lane(), at(ticks)); }

    /** Which of these chords are selected, by their places in the list. */
    std::vector<std::size_t> selectedOf(const std::vector<Uid>& chords) const
    {
        std::vector<std::size_t> indices;
        for (std::size_t index = 0; index < chords.size(); ++index)
            if (selection.contains(clip(chords[index])))
                indices.push_back(index);
        return indices;
    }

    /** On the header's background, between the play toggle and the row. */
    const juce::Point<int> lassoStart { 404, 6 };

    /** A lasso pressed on a point of one of the strip's components and moved a handler at a time, as the display's
        events and the drag's auto-repeat move it, with the messages handled after each step. */
    class HeldLasso
    {
    public:
        HeldLasso(MainTrackStripTest& test, juce::Component& pressedOn, juce::Point<int> at)
            : fixture(test), component(pressedOn), down(at.toFloat())
        {
            fixture.strip->mouseDown(event(fixture.strip->getLocalPoint(&component, at), held));
        }

        void dragTo(juce::Point<int> inStrip)
        {
            fixture.strip->mouseDrag(event(inStrip, held));
            fixture.processor.settle();
        }

        void letGo(juce::Point<int> inStrip)
        {
            fixture.strip->mouseUp(event(inStrip, {}));
            fixture.processor.settle();
        }

    private:
        juce::MouseEvent event(juce::Point<int> inStrip, juce::ModifierKeys keys) const
        {
            return Testing::Ui::eventFor(component, component.getLocalPoint(fixture.strip.get(), inStrip).toFloat(),
                                         keys, down);
        }

        static constexpr auto held = juce::ModifierKeys::leftButtonModifier;
        MainTrackStripTest& fixture;
        juce::Component& component;
        juce::Point<float> down;
    };

    /** Presses on the header's background and drags a lasso from there to a point of the strip, with no release. */
    void beginLassoTo(juce::Point<int> to)
    {
        auto& background = strip->getHeaderBackground();
        HeldLasso(*this, background, background.getLocalPoint(strip.get(), lassoStart)).dragTo(to);
    }

    /** The chords of a row of one a bar that a span of time meets; one of them may be half a bar long. */
    static std::vector<std::size_t> chordsMetBetween(double from, double to, std::size_t numChords,
                                                     std::optional<std::size_t> halfBarLong = {})
    {
        std::vector<std::size_t> met;
        for (std::size_t index = 0; index < numChords; ++index)
        {
            const auto start = static_cast<double>(index) * bar;
            const auto end = start + (index == halfBarLong ? bar / 2 : bar);
            if (start < std::max(from, to) && end > std::min(from, to))
                met.push_back(index);
        }
        return met;
    }

    /** The strip's lasso, as it is drawn. */
    juce::Component& shownLasso() const
    {
        for (auto* child : strip->getChildren())
            if (dynamic_cast<juce::LassoComponent<Components::ClipComponent*>*>(child) != nullptr)
                return *child;

        throw std::logic_error("the strip has no lasso");
    }

    /** The lane's last column of pixels that shows, in the strip, halfway up the lane. */
    juce::Point<int> lastDrawnPixelOfTheLane() const
    {
        const auto shown = strip->getLocalArea(&view(), view().getLocalBounds());
        return { shown.getRight() - 1, strip->getLocalPoint(&lane(), at(0)).y };
    }

    /** Grabs a pad at its centre, carries it to the point of the strip and, when asked, holds it there while the
        drag goes on, as the display's own auto-repeat does for a pointer held still; then lets go. Each step moves
        the pointer, since JUCE passes on no drag that stays put. */
    void carry(Uid chord, juce::Point<int> to, int heldRepeats = 0)
    {
        const auto grab = strip->getLocalArea(cellOf(chord), cellOf(chord)->getLocalBounds()).getCentre();
        std::vector path { grab, to };

        for (int repeat = 0; repeat < heldRepeats; ++repeat)
            path.push_back(to.translated(2 * (repeat % 2), 0));

        Testing::Ui::drag(*strip, path);
    }
};

TEST_F(MainTrackStripTest, AChordLetGoOnTheLanesLastDrawnPixelIsDroppedThere)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    show();
    const auto end = lastDrawnPixelOfTheLane();

    // Grabbed at its centre, the pad's left edge lands half a pad before the pointer, and snaps to the bar.
    const auto grabbedAt = cellOf(chords[0])->getWidth() / 2;
    const auto expected =
        view().pixelsToSnappedTicks(static_cast<float>(lane().getLocalPoint(strip.get(), end).x - grabbedAt));
    carry(chords[0], end);

    EXPECT_GT(expected, 2 * bar);
    EXPECT_EQ(processor.master().getClipStart(chords[0]), expected) << "let go at " << end.toString();
}

TEST_F(MainTrackStripTest, AChordHeldOverTheButtonsRightOfTheLaneKeepsItScrollingTowardsThem)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(30, Testing::cMajor));
    show();
    auto& viewport = view().getViewport();

    const std::pair<juce::Component*, const char*> buttons[] { { &strip->getSuggestButton(), "the Suggest button" },
                                                               { &strip->getDragHandle(), "the drag handle" } };

    for (const auto& [button, name] : buttons)
    {
        // The last drag's picture goes a moment after the release.
        ASSERT_TRUE(Testing::pumpUntil([this] { return !host.isDragAndDropActive(); }));
        viewport.setViewPosition(0, 0);
        carry(chords[2], button->getBounds().getCentre(), 24);
        EXPECT_GT(viewport.getViewPositionX(), 100) << "held over " << name;

        // Let go there, the chord stays, and its picture slides back to it as a drop refused.
        EXPECT_EQ(processor.master().getClipStart(chords[2]), 2 * bar) << "let go over " << name;
        const auto pad = host.getLocalArea(cellOf(chords[2]), cellOf(chords[2])->getLocalBounds()).getCentre();
        ASSERT_TRUE(host.pictureHeadedFor.has_value()) << name;
        EXPECT_LE(host.pictureHeadedFor->getCentre().getDistanceFrom(pad), 1)
            << "let go over " << name << ", the picture went to " << host.pictureHeadedFor->toString();
    }
}

TEST_F(MainTrackStripTest, AGapCountsAsAnEmptySpaceButTheStartDoesNot)
{
    const struct
    {
        std::vector<std::pair<double, double>> clips;
        bool hasEmptySpaces;
    } cases[] {
        { { { 0, 960 }, { 960, 960 } }, false },
        { { { 0, 960 }, { 1920, 960 } }, true },
        { { { 960, 960 }, { 1920, 960 } }, false },
        { {}, false },
    };

    for (const auto& [clips, expected] : cases)
    {
        for (const auto uid : processor.master().getClipUidsSortedByStart())
            processor.arrangement().deleteClip(uid, ActionContext::silent());

        for (const auto& [start, length] : clips)
            processor.addChord(Testing::cMajor, start, length);

        show();
        EXPECT_EQ(strip->hasEmptySpaces(), expected) << clips.size();
    }
}

TEST_F(MainTrackStripTest, ARightClickOnTheBackgroundPastesWhereItWasSnappedAndTheMenuButtonAfterTheLastChord)
{
    const auto uids = processor.addChords({ Testing::cMajor, Testing::gMajor });
    show();
    ASSERT_TRUE(processor->getProject().getClipboard().copy({ clip(uids[0]) }));

    // Bar 3 and a bit, on a one-bar grid.
    Testing::Ui::rightClick(lane(), at(3 * bar + 300));
    ASSERT_TRUE(strip->getPastePosition().has_value());
    EXPECT_EQ(*strip->getPastePosition(), 3 * bar);
    juce::PopupMenu::dismissAllActiveMenus();
    processor.settle();

    strip->handleMenu(MainTrackComponent::pasteChord);
    EXPECT_FALSE(strip->getPastePosition().has_value());
    EXPECT_NE(processor.master().getClipUidAt(3 * bar + 10), noUid);

    Testing::Ui::click(strip->getMenuButton());
    EXPECT_FALSE(strip->getPastePosition().has_value());
    juce::PopupMenu::dismissAllActiveMenus();
    processor.settle();
    strip->handleMenu(MainTrackComponent::pasteChord);
    EXPECT_NE(processor.master().getClipUidAt(4 * bar + 10), noUid) << "after the last chord, at bar 5";
}

TEST_F(MainTrackStripTest, APlainClickOnTheBackgroundClearsTheSelectionAndACtrlClickKeepsIt)
{
    const auto uids = processor.addChords({ Testing::cMajor, Testing::gMajor });
    show();
    selection.addItem(clip(uids[0]), Utility::SelectionGesture::finished);

    Testing::Ui::click(lane(), at(5 * bar), juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(selection.size(), 1u);

    Testing::Ui::click(lane(), at(5 * bar));
    EXPECT_TRUE(selection.empty());
}

TEST_F(MainTrackStripTest, TheLassoSelectsThePadsItTouches)
{
    const auto uids = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
    show();

    Testing::Ui::drag(*strip, lassoStart, stripPointAt(bar + 300));
    processor.settle();

    EXPECT_TRUE(selection.contains(clip(uids[0])));
    EXPECT_TRUE(selection.contains(clip(uids[1])));
    EXPECT_FALSE(selection.contains(clip(uids[2])));
    EXPECT_FALSE(strip->isLassoActive());
}

TEST_F(MainTrackStripTest, AShiftLassoAddsToTheWholeSelectionAndACtrlLassoTogglesAgainstItCellsOrNot)
{
    // A long song, with a chord too short for a cell of its own and a bar's gap after it.
    const auto chords = processor.addChords(std::vector<Testing::Keys>(1024, Testing::cMajor));
    processor.master().setClipLength(chords[4], bar / 40, ActionContext::userEdit());
    show();
    const auto selected = [&] { return selectedOf(chords); };

    // The chord far out of view has no cell.
    selection.addItem(clip(chords[0]), Utility::SelectionGesture::continues);
    selection.addItem(clip(chords[700]), Utility::SelectionGesture::finished);
    ASSERT_EQ(cellOf(chords[700]), nullptr);

    {
        const Testing::FinishedGestures finished(selection);
        Testing::Ui::drag(*strip, lassoStart, stripPointAt(2.5 * bar), juce::ModifierKeys::shiftModifier);
        EXPECT_THAT(selected(), testing::ElementsAre(0, 1, 2, 700));
        EXPECT_EQ(finished.count(), 1) << "one gesture for all the lasso's steps";
    }

    Testing::Ui::drag(*strip, lassoStart, stripPointAt(1.5 * bar), juce::ModifierKeys::commandModifier);
    EXPECT_THAT(selected(), testing::ElementsAre(2, 700));

    // From the header over the gap back to the short chord, which the lasso meets where it is drawn: a Ctrl lasso
    // toggles it on.
    ASSERT_LT(view().ticksToPixels(bar / 40), Base::TrackComponent::narrowestCell);
    const auto shortChord = 4 * bar;
    Testing::Ui::drag(*strip, stripPointAt(shortChord + bar / 2).withY(lassoStart.y), stripPointAt(shortChord),
                      juce::ModifierKeys::commandModifier);
    EXPECT_THAT(selected(), testing::ElementsAre(2, 4, 700));

    // A plain lasso selects what it covers alone, and one over nothing leaves nothing selected.
    Testing::Ui::drag(*strip, lassoStart, stripPointAt(0.5 * bar));
    EXPECT_THAT(selected(), testing::ElementsAre(0));
    EXPECT_FALSE(strip->isLassoActive());
    Testing::Ui::drag(*strip, lassoStart, lassoStart.translated(-30, 20));
    EXPECT_TRUE(selection.empty());
}

// A lasso pressed between two pads runs from the time it was pressed at to the pointer however the row zooms under it:
// by Ctrl and the wheel, around the pointer, or by the zoom that the arranger shares.
TEST_F(MainTrackStripTest, ALassoRunsFromTheTimeItWasPressedAtWhileTheRowZoomsUnderIt)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(32, Testing::cMajor));
    // A gap to press in, after the fifth chord.
    constexpr std::size_t shortened = 4;
    processor.master().setClipLength(chords[shortened], bar / 2, ActionContext::userEdit());
    constexpr auto pressedAt = 4.75 * bar;

    const struct
    {
        int wheelNotches;
        float sharedZoom;
    } cases[] { { 15, 0.0f }, { -10, 0.0f }, { 0, 2.0f }, { 0, 0.5f } };

    for (const auto& [notches, sharedZoom] : cases)
    {
        const auto name = "notches " + std::to_string(notches) + ", shared zoom " + std::to_string(sharedZoom);
        processor.set(ParameterIds::arrangeMainZoom, 1.0);
        processor.set(ParameterIds::arrangeMainScrollX, 0.0);
        show();
        const auto pointer = stripPointAt(6.5 * bar).translated(0, 5);
        HeldLasso lasso(*this, lane(), at(pressedAt));
        lasso.dragTo(pointer);
        ASSERT_THAT(selectedOf(chords), testing::ElementsAre(5, 6)) << name;

        for (int notch = 0; notch < std::abs(notches); ++notch)
            Testing::Ui::wheel(*strip, pointer, notches > 0 ? Testing::Ui::wheelNotch : -Testing::Ui::wheelNotch,
                               juce::ModifierKeys::ctrlModifier);

        if (notches == 0)
            processor.set(ParameterIds::arrangeMainZoom, sharedZoom);

        ASSERT_GT(std::abs(view().getZoom() - 1.0f), 0.3f) << name;

        // The display's auto-repeat steps the lasso where the pointer stands.
        lasso.dragTo(pointer);
        const auto pointerAt = view().pixelsToTicks(lane().getLocalPoint(strip.get(), pointer).x);
        EXPECT_EQ(selectedOf(chords), chordsMetBetween(pressedAt, pointerAt, chords.size(), shortened))
            << name << ", the pointer at bar " << pointerAt / bar;

        // The band shows what it takes in: from the time of the press, or the row's edge where that lies out of view.
        const auto row = strip->getLocalArea(&view().getViewport(), view().getViewport().getLocalBounds());
        const auto start = juce::jlimit(row.getX(), row.getRight(), stripPointAt(pressedAt).x);
        const auto band = shownLasso().getBounds();
        EXPECT_NEAR(band.getX(), std::min(start, pointer.x), 1) << name;
        EXPECT_NEAR(band.getRight(), std::max(start, pointer.x), 1) << name;
        lasso.letGo(pointer);
    }
}

TEST_F(MainTrackStripTest, AShiftLassoLetGoBeforeItsLastStepIsHandledStillAddsToTheSelection)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(8, Testing::cMajor));
    show();
    selection.addItem(clip(chords[6]), Utility::SelectionGesture::finished);

    // The release comes in before the message that the lasso's last step posted, as a quick hand's may.
    auto& background = strip->getHeaderBackground();
    const auto down = background.getLocalPoint(strip.get(), lassoStart).toFloat();
    const auto event = [&](juce::Point<int> inStrip, juce::ModifierKeys keys)
    { return Testing::Ui::eventFor(background, background.getLocalPoint(strip.get(), inStrip).toFloat(), keys, down); };
    const auto held = juce::ModifierKeys(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
    strip->mouseDown(event(lassoStart, held));
    strip->mouseDrag(event(stripPointAt(1.5 * bar), held));
    strip->mouseUp(event(stripPointAt(1.5 * bar), juce::ModifierKeys::shiftModifier));
    processor.settle();

    EXPECT_THAT(selectedOf(chords), testing::ElementsAre(0, 1, 6));
}

TEST_F(MainTrackStripTest, APadDeletedDuringTheLassoIsSkippedNotTouchedAndTheLassoEndedChangesNoMore)
{
    const auto uids = processor.addChords({ Testing::cMajor, Testing::gMajor });
    show();
    auto& background = strip->getHeaderBackground();
    const auto down = background.getLocalPoint(strip.get(), lassoStart).toFloat();
    const auto event = [&](juce::Point<int> inStrip, juce::ModifierKeys keys)
    { return Testing::Ui::eventFor(background, background.getLocalPoint(strip.get(), inStrip).toFloat(), keys, down); };
    strip->mouseDown(event(lassoStart, juce::ModifierKeys::leftButtonModifier));
    strip->mouseDrag(event(stripPointAt(bar + 300), juce::ModifierKeys::leftButtonModifier));
    processor.settle();
    ASSERT_EQ(strip->getLassoSelection().getNumSelected(), 2);

    // Its cell goes with the clip while the lasso's set still names it.
    selection.removeItem(clip(uids[0]), Utility::SelectionGesture::finished);
    processor.arrangement().deleteClip(uids[0], ActionContext::userEdit());
    processor.settle();
    ASSERT_EQ(cellOf(uids[0]), nullptr);

    // Another change of the set makes the strip read it again.
    strip->getLassoSelection().sendChangeMessage();
    processor.settle();
    EXPECT_THAT(selection.getItems(), testing::ElementsAre(clip(uids[1])));

    // The release lets the set go, and changes the selection no more.
    strip->mouseUp(event(stripPointAt(bar + 300), {}));
    processor.settle();
    EXPECT_EQ(strip->getLassoSelection().getNumSelected(), 0);
    EXPECT_THAT(selection.getItems(), testing::ElementsAre(clip(uids[1])));
}

// The editor deletes the strip before a restore, also while a lasso is under way: the lasso's gesture ends with it,
// as a release would end it.
TEST_F(MainTrackStripTest, AStripDeletedDuringTheLassoFinishesItsGesture)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    show();
    const Testing::FinishedGestures finished(selection);
    beginLassoTo(stripPointAt(1.5 * bar));
    ASSERT_THAT(selectedOf(chords), testing::ElementsAre(0, 1));
    ASSERT_EQ(finished.count(), 0);

    window.reset();
    strip.reset();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_THAT(selectedOf(chords), testing::ElementsAre(0, 1));
}

// The pads that the last lasso selected go unselected with their row, whether the lasso had ended or was under way; a
// chord selected another way stays, also one inside the lasso's area.
TEST_F(MainTrackStripTest, AChangeOfRowDeselectsThePadsThatTheLastLassoSelected)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(6, Testing::cMajor));
    show();
    const auto changeRowAndBack = [&](std::vector<std::size_t> staying)
    {
        processor.set(ParameterIds::sectionCTrackSelection, 3);
        processor.settle();
        EXPECT_EQ(selectedOf(chords), staying);
        processor.set(ParameterIds::sectionCTrackSelection, 0);
        processor.settle();
    };

    // Selected after the lasso.
    Testing::Ui::drag(*strip, lassoStart, stripPointAt(1.5 * bar));
    ASSERT_THAT(selectedOf(chords), testing::ElementsAre(0, 1));
    selection.addItem(clip(chords[4]), Utility::SelectionGesture::finished);
    changeRowAndBack({ 4 });

    // Selected before a Shift lasso that reaches over it.
    Testing::Ui::click(*cellOf(chords[1]));
    Testing::Ui::drag(*strip, lassoStart, stripPointAt(2.5 * bar), juce::ModifierKeys::shiftModifier);
    ASSERT_THAT(selectedOf(chords), testing::ElementsAre(0, 1, 2));
    changeRowAndBack({ 1 });

    // Lassoed, let go, then chosen again by a click.
    Testing::Ui::drag(*strip, lassoStart, stripPointAt(1.5 * bar));
    ASSERT_THAT(selectedOf(chords), testing::ElementsAre(0, 1));
    selection.clearSelection(Utility::SelectionGesture::finished);
    Testing::Ui::click(*cellOf(chords[0]));
    ASSERT_THAT(selectedOf(chords), testing::ElementsAre(0));
    changeRowAndBack({ 0 });

    // Under way: the lasso's steps and the change of row are one gesture.
    selection.clearSelection(Utility::SelectionGesture::finished);
    const Testing::FinishedGestures finished(selection);
    beginLassoTo(stripPointAt(2.5 * bar));
    ASSERT_THAT(selectedOf(chords), testing::ElementsAre(0, 1, 2));

    processor.set(ParameterIds::sectionCTrackSelection, 3);
    processor.settle();
    EXPECT_FALSE(strip->isLassoActive());
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(MainTrackStripTest, OnTheMainTrackThePlayToggleIsTheTransportsPlayButton)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    show();
    auto& transport = processor->getTransport();
    EXPECT_EQ(strip->getPlayToggle().getTooltip(), "Play/preview Main Track chords");

    Testing::Ui::click(strip->getPlayToggle());
    processor.settle();
    EXPECT_TRUE(transport.isPlaying());
    EXPECT_TRUE(strip->getPlayToggle().getToggleState());

    Testing::Ui::click(strip->getPlayToggle());
    processor.settle();
    EXPECT_FALSE(transport.isPlaying());
    EXPECT_FALSE(strip->getPlayToggle().getToggleState());
}

TEST_F(MainTrackStripTest, TheBindToggleAndDragHandleFollowTheShownRow)
{
    show();
    EXPECT_EQ(strip->getBindToggle().getTooltip(),
              "Bind chords from Main Track to MIDI trigger notes, highlighted in yellow on keyboard");
    EXPECT_EQ(strip->getDragHandle().getLane(), &lane());
    EXPECT_EQ(strip->getSectionSelector().getText(), "Main Track");
    EXPECT_TRUE(strip->getSyncLabel().isEmpty()) << "an idle instance shows no role";

    Testing::saveScreenshot(*strip, "main_track_empty", 1.0f);
    Testing::saveScreenshot(*strip, "main_track_empty", 2.0f);
}

TEST_F(MainTrackStripTest, TheSuggestButtonTogglesThePanel)
{
    show();
    const auto before = processor.get(ParameterIds::suggestOpen);
    Testing::Ui::click(strip->getSuggestButton());
    EXPECT_NE(processor.get(ParameterIds::suggestOpen) > 0.5f, before > 0.5f);
    Testing::Ui::click(strip->getSuggestButton());
    EXPECT_EQ(processor.get(ParameterIds::suggestOpen) > 0.5f, before > 0.5f);
}
TEST_F(MainTrackStripTest, ALeaderSaysSoAndItsLeadItemEndsLeadingWithoutAsking)
{
    show();
    auto& sync = processor->getSyncManager();
    sync.setLeading(true);
    ASSERT_TRUE(Testing::pumpUntil([&] { return sync.isLeader(); }));
    EXPECT_EQ(strip->getSyncLabel(), "Leader");
    EXPECT_TRUE(findItem(*findSubMenu(strip->buildPopUpMenu(), "Live Sync"), "Lead")->isTicked);

    strip->handleMenu(MainTrackComponent::lead);
    EXPECT_TRUE(Testing::pumpUntil([&] { return !sync.isLeader(); }));
    EXPECT_TRUE(strip->getSyncLabel().isEmpty());
}
} // namespace
} // namespace Orvanta::UI::Layout
