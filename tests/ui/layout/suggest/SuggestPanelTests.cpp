/*
 * Follows the Suggest panel as a whole: when a chord edit is offered, how it starts, is cancelled
 * or kept, and what the panel does when it is hidden or the state is restored. The fixture puts
 * known chords on the main track and the first sketch, and the tests then work mostly through
 * clicks on real cells and buttons. An edit passes from the button to a parameter, from there to
 * the edit manager at an audio block, and back to the panel through messages. The tests therefore
 * settle the processor and pump before they check.
 */
#include "SuggestFixture.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/TheoryTesting.h"
#include "core/parameters/ParameterSet.h"
#include "core/sequencer/base/UndoManager.h"
#include "state/bind/Model.h"
#include "state/browse/Browse.h"
#include "state/edit/EditChordManager.h"
#include "support/Screenshot.h"
#include "support/ShiftLasso.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/layout/main/MainEditorComponent.h"

namespace
{
using namespace Orvanta;
using Testing::Keys;
using Testing::SuggestPanel;
using Page = UI::Layout::MainEditorComponent::Page;

/** One chord on the main track and two on the first sketch. */
struct ChordEdit : SuggestPanel
{
    ChordEdit()
    {
        // The two calls are separate undo steps, both older than anything a test does, so one undo
        // after an edit leaves these chords in place.
        mainUid = addChords(*processor->getMainArrangement(), { Testing::cMajor }).front();
        sketchUids = addChords(sketch(0), { Testing::gMajor, Testing::aMinor });
        processor.set(ParameterIds::suggestPage, 1);
        Testing::pumpPendingMessages();
    }

    std::shared_ptr<Clip> mainClip() const { return processor->getMainArrangement()->getClip(mainUid); }

    void select(const std::vector<std::shared_ptr<Clip>>& clips) const
    {
        auto& selection = processor->getClipSelection();
        // Clearing and adding only continue the gesture, and the finish below closes it once. An
        // empty list thus still makes a complete gesture, which the case with nothing selected
        // relies on.
        selection.clearSelection(UI::Utility::SelectionGesture::continues);

        for (const auto& clip : clips)
            selection.addItem(clip, UI::Utility::SelectionGesture::continues);

        selection.finishSelectionGesture();
        Testing::pumpPendingMessages();
    }

    /** Clicks the chord's cell on the main track strip and then "Edit Chord", as the user does. */
    void startEditingTheMainChord()
    {
        // The assertions here leave only this helper, so a failure is reported but the calling
        // test runs on.
        auto* cell = findCell(*layout().getPage(Page::mainTrack), mainClip());
        ASSERT_NE(cell, nullptr);
        Testing::Ui::click(*cell);
        // The button appears only after the new selection has reached the panel, and it cannot be
        // clicked before that.
        ASSERT_TRUE(Testing::pumpUntil([this] { return panel().getEditChordButton().isShowing(); }));
        Testing::Ui::click(panel().getEditChordButton());

        // The parameter's handler starts the edit at the next audio block.
        processor.settle();
        ASSERT_TRUE(Testing::pumpUntil([this] { return processor->getEditChordManager().isEditing(); }));
        // The panel learns of the edit after the manager has begun it, so its buttons need a
        // second wait.
        ASSERT_TRUE(Testing::pumpUntil([this] { return panel().getDoneButton().isShowing(); }));
    }

    // A cleared chord keeps its clip, so it reads as an empty key list; front() needs that clip to
    // be there.
    Keys mainChord() const { return chordsOn(*processor->getMainArrangement()->getMasterTrack()).front(); }

    Uid mainUid = 0;
    std::vector<Uid> sketchUids;
};

TEST_F(ChordEdit, EditChordShowsForOneChordOfTheComposedArrangementOnTheVariationsPage)
{
    const auto sketchClip = sketch(0).getClip(sketchUids[0]);
    // A composedIn of 0 stands for the main track and 1 for the first sketch. The sketch's chord
    // is therefore refused in the fourth case and accepted in the fifth, where only composedIn
    // differs.
    const struct
    {
        int page;
        int composedIn;
        std::vector<std::shared_ptr<Clip>> selected;
        bool shown;
    } cases[] {
        { 1, 0, { mainClip() }, true },  { 0, 0, { mainClip() }, false }, { 1, 0, { mainClip(), sketchClip }, false },
        { 1, 0, { sketchClip }, false }, { 1, 1, { sketchClip }, true },  { 1, 1, {}, false },
    };

    for (const auto& [page, composedIn, selected, shown] : cases)
    {
        // Both parameters are set before the selection because select() pumps messages at its end,
        // which brings all three changes to the panel before the checks.
        processor.set(ParameterIds::suggestPage, page);
        processor.set(ParameterIds::sectionCTrackSelection, composedIn);
        select(selected);
        EXPECT_EQ(panel().getEditChordButton().isVisible(), shown) << page << " " << composedIn << selected.size();
        EXPECT_EQ(panel().getDiscoverPage().isVisible(), page == 0);
        EXPECT_EQ(panel().getVariationsPage().isVisible(), page == 1);
    }
}

TEST_F(ChordEdit, ClearNotesEmptiesTheChordAndCancelBringsItBack)
{
    startEditingTheMainChord();
    // The reference stays good through this test because nothing here restores the state, which
    // would make a new panel.
    auto& shown = panel();
    EXPECT_FALSE(shown.getEditChordButton().isVisible());
    EXPECT_FALSE(shown.getLiveToggle().isVisible());
    EXPECT_TRUE(shown.getCancelButton().isShowing());
    EXPECT_TRUE(shown.getClearNotesButton().isShowing());
    EXPECT_TRUE(shown.getHintLabel().isShowing());
    EXPECT_FALSE(shown.getVariationsPage().getSearchField().isVisible());

    // At the design width the row is centred on the panel.
    EXPECT_EQ(shown.getWidth(), 1290);
    // The panel's middle is at 645, which puts the Done button at 471 and the hint at 495.
    EXPECT_EQ(shown.getDoneButton().getX(), 1290 / 2 - 174);
    EXPECT_EQ(shown.getHintLabel().getX(), 1290 / 2 - 150);

    Testing::saveScreenshot(shown, "suggest_chord_edit", 1.0f);
    Testing::saveScreenshot(shown, "suggest_chord_edit", 2.0f);

    Testing::Ui::click(shown.getClearNotesButton());
    // Clearing writes to the clip at once, while the edit is still open, so there is something for
    // Cancel to take back.
    EXPECT_TRUE(mainChord().empty());
    EXPECT_TRUE(processor->getEditChordManager().isEditing());

    Testing::Ui::click(shown.getCancelButton());
    ASSERT_TRUE(Testing::pumpUntil([this] { return !processor->getEditChordManager().isEditing(); }));
    EXPECT_EQ(mainChord(), Testing::cMajor);
    // The parameter has to return to 0 along with the manager's state, or it would still say that
    // an edit is running.
    EXPECT_EQ(processor.get(ParameterIds::editChordMode), 0.0f);
    ASSERT_TRUE(Testing::pumpUntil([this] { return panel().getLiveToggle().isVisible(); }));
    EXPECT_FALSE(panel().getCancelButton().isVisible());
    EXPECT_TRUE(panel().getVariationsPage().getSearchField().isVisible());
}

TEST_F(ChordEdit, DoneKeepsTheEditedChordAndOneUndoBringsBackTheChordBeforeTheClearing)
{
    startEditingTheMainChord();
    Testing::Ui::click(panel().getClearNotesButton());
    // The chord is empty after the clearing, so toggling key 72 adds it as the only note.
    processor->getEditChordManager().toggleNote(72);
    ASSERT_TRUE(Testing::pumpUntil([this] { return mainChord() == Keys { 72 }; }));

    Testing::Ui::click(panel().getDoneButton());
    processor.settle();
    ASSERT_TRUE(Testing::pumpUntil([this] { return !processor->getEditChordManager().isEditing(); }));
    EXPECT_EQ(mainChord(), Keys { 72 });

    // Clearing, toggling and Done must count as one step. If they were several, one undo would
    // give the empty chord or { 72 } instead of C major.
    processor->getUndoManager().undo();
    EXPECT_EQ(mainChord(), Testing::cMajor);
}

TEST_F(ChordEdit, AHiddenPanelHidesItsPagesAndLetsGoOfTheLiveKeys)
{
    auto& bindings = processor->getBindModel();
    Testing::Ui::click(panel().getLiveToggle());
    // The parameter is found by its position in the set, so this depends on the set's order.
    EXPECT_EQ(processor.get(processor->getSuggestParamSet().getParamData(1).id), 1.0f);
    EXPECT_TRUE(bindings.areSuggestionsAppended());

    processor.set(ParameterIds::suggestOpen, 0);
    ASSERT_TRUE(Testing::pumpUntil([this] { return !panel().isVisible(); }));
    EXPECT_FALSE(panel().getDiscoverPage().isVisible());
    EXPECT_FALSE(panel().getVariationsPage().isVisible());
    // The appended suggestions must go while the panel is hidden, as their keys would otherwise
    // stay bound to chords that nobody can see.
    EXPECT_FALSE(bindings.areSuggestionsAppended());

    processor.set(ParameterIds::suggestOpen, 1);
    ASSERT_TRUE(Testing::pumpUntil([this] { return panel().isVisible(); }));
    EXPECT_TRUE(panel().getVariationsPage().isVisible());
    // They come back without another click on the toggle, so the Live choice outlasts the closing.
    EXPECT_TRUE(bindings.areSuggestionsAppended());

    Testing::Ui::click(panel().getCloseButton());
    EXPECT_EQ(processor.get(ParameterIds::suggestOpen), 0.0f);
}

TEST_F(ChordEdit, AfterARestoreThePagesShowTheNewModelsTracks)
{
    // Saved with Discover chosen, so that its bubbles are the first to be checked after the
    // restore.
    processor.set(ParameterIds::suggestPage, 0);
    const auto saved = processor.save();
    // The restore replaces the arrangements and the panel, so the clips and references taken
    // before it must not be used afterwards.
    processor.restore(saved);

    // The panel starts closed in a restored state.
    processor.set(ParameterIds::suggestOpen, 1);
    // The page can be null until the editor has made it again, and panel() uses it without
    // stopping on null.
    ASSERT_TRUE(Testing::pumpUntil([this] { return layout().getPage(Page::suggest) != nullptr; }));

    auto* bubbles = panel().getDiscoverPage().getBubbles();
    ASSERT_NE(bubbles, nullptr);
    // The expected track is asked for after the restore, so bubbles still tied to the old model's
    // track would fail here.
    EXPECT_EQ(bubbles->getTrack(), processor->getSuggestArrangement()->getMasterTrack());

    processor.set(ParameterIds::suggestPage, 1);
    ASSERT_TRUE(Testing::pumpUntil([this] { return panel().getVariationsPage().isVisible(); }));
    // The grid is checked for null first because the next line reads its track.
    ASSERT_NE(panel().getVariationsPage().getGrid(), nullptr);
    EXPECT_EQ(panel().getVariationsPage().getGrid()->getTrack(),
              processor->getVariationsArrangement()->getMasterTrack());
}
// A lasso over the scale's chords combines with the selection as it begins, however that was chosen, and its steps are
// one selection gesture, which what follows the selection hears of once.
TEST_F(SuggestPanel, AShiftLassoOverTheScalesChordsKeepsAChordClickedBeforeItAndIsOneGesture)
{
    processor->getBrowse().setSelectedScale(Core::MusicTheory::scaleNamed("C Major scale")->getId());
    // A major scale has seven degrees with one chord each. The lasso needs their cells, which
    // appear only after messages have run.
    ASSERT_TRUE(Testing::pumpUntil([this] { return panel().getScaleStrip()->getLane().getNumClipComponents() == 7; }));
    Testing::expectAShiftLassoToKeepAChordClickedBeforeIt(panel(), panel().getScaleStrip()->getLane(),
                                                          processor->getClipSelection(), Testing::LassoFrom::below);
}
} // namespace
