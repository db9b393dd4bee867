#include "BrowseFixture.h"

#include "analysis/audio/TestAudio.h"
#include "analysis/detection/AudioAnalyser.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/Chord.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "state/browse/Browse.h"
#include "support/FinishedGestures.h"
#include "support/Screenshot.h"
#include "support/TemporaryHome.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/cells/ClipComponent.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/keyboard/HeldPress.h"

#include <gmock/gmock.h>

namespace
{
using namespace Orvanta;
using Testing::BrowsePage;

constexpr auto popProgression = "I-V-vi-IV (Pop)";

std::vector<Core::Sequencer::Uid> clipsOf(const Core::Sequencer::Arrangement* arrangement)
{
    return arrangement->getMasterTrack()->getClipUidsSortedByStart();
}

TEST_F(BrowsePage, ChooseACommonProgressionAndFindItAgainAfterARestore)
{
    clickCategory(Category::commonProgressions);
    EXPECT_TRUE(list().getSubfoldersColumn().getItems().contains(popProgression));

    chooseCommonProgression(popProgression);
    const auto chosen = processor->getBrowse().getSelectedChordSet();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(list().getEntriesColumn().getSelectedIndex(), 0);
    EXPECT_EQ(clipsOf(processor->getChordSetArrangement()).size(), chosen->voicings.size());
    EXPECT_TRUE(page().getChordSetTrackView()->isShowing());
    EXPECT_EQ(processor.get(ParameterIds::sectionATrackType), 0.0f);

    // Its first pad sounds C major while it is held.
    processor.set(ParameterIds::captureMidi, 1);
    {
        auto* pad = page().getChordSetTrackView()->getLane().getClipComponent(0);
        ASSERT_NE(pad, nullptr);
        const Testing::HeldPress press(*pad, pad->getLocalBounds().getCentre());
        processor.run(960.0);
    }
    processor.run(960.0);
    processor.set(ParameterIds::captureMidi, 0);
    ASSERT_NE(processor->getRecording(), nullptr);
    std::set<int> pitchClasses;

    for (const auto& note : Testing::toPlayedNotes(*processor->getRecording()))
        pitchClasses.insert(note.key % 12);

    EXPECT_EQ(pitchClasses, (std::set<int> { 0, 4, 7 }));

    Testing::saveScreenshot(*editor, "browse_common_progression", 1.0f);
    Testing::saveScreenshot(*editor, "browse_common_progression", 2.0f);

    const auto saved = processor.save();
    clickCategory(Category::genres);
    processor.restore(saved);

    auto& restored = list();
    EXPECT_EQ(restored.getCurrentCategory(), "Common Progressions");
    EXPECT_EQ(restored.getCategoriesColumn().getSelectedIndex(), static_cast<int>(Category::commonProgressions));
    EXPECT_EQ(restored.getCurrentSubfolder(), popProgression);
    const auto& subfolders = restored.getSubfoldersColumn();
    EXPECT_EQ(subfolders.getItems()[subfolders.getSelectedIndex()], popProgression);
    EXPECT_TRUE(restored.getSubfoldersViewport().isVisible());
    ASSERT_TRUE(restored.getEntriesViewport().isVisible());
    EXPECT_EQ(restored.getEntriesColumn().getSelectedIndex(), 0);
    EXPECT_EQ(processor->getBrowse().getSelectedChordSet()->uuid, chosen->uuid);
}

TEST_F(BrowsePage, ARestoredSessionOpensOnItsChordSetWhicheverWayTheEditorMeetsTheRestore)
{
    // Amber, as the tour in the README finds it.
    clickCategory(Category::uncommonProgressions);
    auto& subfolders = list().getSubfoldersColumn();
    clickRow(subfolders, subfolders.getItems().indexOf("I-III-IV-iv"));
    const auto& sets = list().getEntriesColumn().getEntries();
    const auto amber = std::find_if(sets.begin(), sets.end(), [](const auto& set) { return set->name == "Amber"; });
    ASSERT_NE(amber, sets.end());
    clickRow(list().getEntriesColumn(), static_cast<int>(amber - sets.begin()));
    ASSERT_EQ(processor->getBrowse().getSelectedChordSet()->name, "Amber");
    const auto saved = processor.save();

    // As the program shows the set when it is chosen: Dmaj, F#maj, Gmaj and Gm fit six of the seven notes of the
    // best scale and three of its chords.
    const auto expectAmber = [](BrowseComponent& shown)
    {
        auto& chordSets = *shown.getChordSetList();
        EXPECT_EQ(chordSets.getCurrentCategory(), "Uncommon Progressions");
        EXPECT_EQ(chordSets.getCurrentSubfolder(), "I-III-IV-iv");
        const auto& entries = chordSets.getEntriesColumn();
        ASSERT_TRUE(
            juce::isPositiveAndBelow(entries.getSelectedIndex(), static_cast<int>(entries.getEntries().size())));
        EXPECT_EQ(entries.getEntries()[static_cast<size_t>(entries.getSelectedIndex())]->name, "Amber");
        EXPECT_EQ(shown.getChordSetComponent()->getTitle(), "Chord Set");
        EXPECT_EQ(shown.getChordSetComponent()->getChordSetCombo().getLabel().getText(), "Amber");

        auto& ranked = shown.getScaleComponent()->getAnalysedList();
        ASSERT_GT(ranked.getNumRows(), 0);
        EXPECT_EQ(ranked.getVisibleEntries()[0].name, "D Harmonic Major scale");
        EXPECT_EQ(ranked.getVisibleEntries()[0].noteMatch, "6/7");
        EXPECT_EQ(ranked.getVisibleEntries()[0].chordMatch, "3/4");
    };

    {
        SCOPED_TRACE("the standalone program: the last session is handed over before the window makes the editor");
        Testing::TestProcessor restarted;
        restarted->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        const std::unique_ptr<Plugin::PluginEditor> restartedEditor(
            dynamic_cast<Plugin::PluginEditor*>(restarted->createEditorIfNeeded()));
        restartedEditor->setSize(1292, 855);
        const Testing::TestWindow restartedWindow(*restartedEditor);
        Testing::pumpPendingMessages();

        auto* shown = dynamic_cast<BrowseComponent*>(
            restartedEditor->getMainEditor().getPage(UI::Layout::MainEditorComponent::Page::browse));
        ASSERT_NE(shown, nullptr);
        expectAmber(*shown);
        EXPECT_EQ(restarted->getChordSetListTab(), -1);
    }

    {
        SCOPED_TRACE("a host: the editor is open, and the user picks a category while the restore waits");
        processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        clickCategory(Category::detect);
        Testing::pumpPendingMessages();

        expectAmber(page());
        EXPECT_EQ(processor->getChordSetListTab(), -1);
    }
}

TEST_F(BrowsePage, RankTheScalesOfTheSetAndFollowATranspositionOfIt)
{
    chooseCommonProgression(popProgression);
    const auto chosen = processor->getBrowse().getSelectedChordSet();
    ASSERT_NE(chosen, nullptr);

    // The set is C, G, Am and F: every note of C major, and all four chords.
    const auto results = processor->getBrowse().getScaleAnalysis();
    ASSERT_FALSE(results->empty());
    const auto& best = results->front();
    EXPECT_EQ(best.scale->getName(), "C Major scale");
    EXPECT_EQ(best.matchedNotes.size(), 7u);
    EXPECT_EQ(best.recordedData->notes.size(), 7u);
    EXPECT_EQ(best.chordsInScale.size(), 4u);
    EXPECT_EQ(best.consideredChordCount, 4);
    EXPECT_EQ(processor->getBrowse().getSelectedScale()->getName(), "C Major scale");

    // The scale panel shows the ranking, its best row chosen.
    auto& ranked = page().getScaleComponent()->getAnalysedList();
    ASSERT_GT(ranked.getNumRows(), 0);
    const auto& top = ranked.getVisibleEntries()[0];
    EXPECT_EQ(top.name, "C Major scale");
    EXPECT_EQ(top.noteMatch, "7/7");
    EXPECT_EQ(top.chordMatch, "4/4");
    EXPECT_EQ(ranked.getSelectedRow(), 0);
    EXPECT_EQ(page().getScaleComponent()->getCurrentScaleName(), "C Major scale");

    // Dragged up by two steps of the transposer.
    auto& slider = chordSetPanel().getSemitoneSlider();
    const auto centre = slider.getLocalBounds().getCentre();
    const auto perStep = UI::Layout::ChordSetComponent::semitoneDragDistance / 48.0;
    Testing::Ui::drag(slider, centre, centre.translated(0, -juce::roundToInt(2.2 * perStep)));
    ASSERT_EQ(processor.get(ParameterIds::chordSetSemitones), 2.0f);

    EXPECT_EQ(rankedScaleNames()[0], "D Major scale");
    EXPECT_EQ(ranked.getVisibleEntries()[0].name, "D Major scale");
    EXPECT_EQ(page().getSemitones(), 2);

    // The transposition keeps the chosen scale; choosing a set again follows the ranking.
    EXPECT_EQ(processor->getBrowse().getSelectedScale()->getName(), "C Major scale");
    clickRow(list().getEntriesColumn(), 0);
    EXPECT_EQ(processor->getBrowse().getSelectedScale()->getName(), "D Major scale");

    // Undoing the transposition is one step, and the strip sounds as written again.
    Testing::Ui::doubleClick(slider);
    EXPECT_EQ(processor.get(ParameterIds::chordSetSemitones), 0.0f);
    EXPECT_EQ(rankedScaleNames()[0], "C Major scale");
}

TEST_F(BrowsePage, CopyTheWholeStripOntoTheMainTrackInOneUndoStep)
{
    chooseCommonProgression(popProgression);
    ASSERT_EQ(clipsOf(processor->getChordSetArrangement()).size(), 4u);
    ASSERT_TRUE(mainTrackStarts().empty());

    auto& button = page().getTrackMenuButton();
    Testing::Ui::click(button);
    ASSERT_TRUE(Testing::Ui::pickMenuItem(page().createTrackMenu(), 1));
    EXPECT_EQ(processor->getClipSelection().size(), 4u);

    Testing::Ui::click(button);
    ASSERT_TRUE(Testing::Ui::pickMenuItem(page().createTrackMenu(), 2));
    EXPECT_EQ(mainTrackStarts(), (std::vector<double> { 0.0, 3840.0, 7680.0, 11520.0 }));

    Testing::Ui::click(layout().getUndoButton());
    EXPECT_TRUE(mainTrackStarts().empty());
}

TEST_F(BrowsePage, OfferAddingToTheMainTrackOnlyForChordsOfTheBrowseStrips)
{
    const auto enabledOf = [this](int id)
    {
        const auto menu = page().createTrackMenu();

        for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
            if (items.getItem().itemID == id)
                return items.getItem().isEnabled;

        return false;
    };

    EXPECT_TRUE(enabledOf(1));
    EXPECT_FALSE(enabledOf(2));

    processor.addChords({ Testing::cMajor });
    const auto mainClip = processor->getMainArrangement()->getClip(
        mainTrackStarts().empty() ? 0 : clipsOf(processor->getMainArrangement())[0]);
    processor->getClipSelection().addItem(mainClip, UI::Utility::SelectionGesture::finished);
    EXPECT_FALSE(enabledOf(2));

    chooseCommonProgression(popProgression);
    const auto* strip = processor->getChordSetArrangement();
    processor->getClipSelection().addItem(strip->getClip(clipsOf(strip)[0]), UI::Utility::SelectionGesture::finished);
    EXPECT_TRUE(enabledOf(2));
}

TEST_F(BrowsePage, LassoTheChordsOfTheStripIntoTheSelection)
{
    chooseCommonProgression(popProgression);
    auto* view = page().getChordSetTrackView();
    ASSERT_NE(view, nullptr);
    auto& lane = view->getLane();
    ASSERT_EQ(lane.getNumClipComponents(), 4);

    // From the empty end of the strip back into its second chord.
    const auto cellArea = [&](int index)
    { return page().getLocalArea(lane.getClipComponent(index), lane.getClipComponent(index)->getLocalBounds()); };
    const juce::Point<int> from { cellArea(3).getRight() + 20, cellArea(3).getY() + 10 };
    ASSERT_LT(from.x, view->getRight());
    Testing::Ui::drag(page(), from, cellArea(1).getCentre());

    EXPECT_EQ(processor->getClipSelection().size(), 3u);
}

/** A recording's detection: the Detect row holds a chord a bar, and shows. */
std::vector<Core::Sequencer::Uid> fillTheDetectRow(Testing::TestProcessor& processor, int numChords)
{
    using Core::Sequencer::ActionContext;
    auto& detections = *processor->getAnalyseArrangement();
    auto& detected = *detections.getMasterTrack();
    std::vector<Core::Sequencer::Uid> chords;

    for (int index = 0; index < numChords; ++index)
    {
        chords.push_back(detections.createClip("", true, ActionContext::unrecorded()));
        detections.getNoteSequence(chords.back())
            ->createNote({ 60, 100, 0.0, Testing::beat }, ActionContext::unrecorded());
        detected.attachClip(chords.back(), index * Testing::bar, Testing::bar, ActionContext::unrecorded());
    }

    processor.set(ParameterIds::sectionATrackType, 1);
    Testing::pumpPendingMessages();
    return chords;
}

/** Which of the Detect row's chords are selected, by their places in the row. */
std::vector<std::size_t> selectedOfTheDetectRow(Testing::TestProcessor& processor,
                                                const std::vector<Core::Sequencer::Uid>& chords)
{
    std::vector<std::size_t> selected;
    for (std::size_t index = 0; index < chords.size(); ++index)
        if (processor->getClipSelection().contains(processor->getAnalyseArrangement()->getClip(chords[index])))
            selected.push_back(index);
    return selected;
}

// The row makes the cells of the chords in its view and near it, not one for every chord, and those of the others as
// they come into view.
TEST_F(BrowsePage, ALongDetectRowHasCellsForTheChordsInViewAndMakesTheOthersAsTheyComeIntoView)
{
    auto& detections = *processor->getAnalyseArrangement();
    const auto chords = fillTheDetectRow(processor, 256);
    auto* view = page().getAnalyseTrackView();
    ASSERT_TRUE(view != nullptr && view->isVisible());
    auto& lane = view->getLane();
    const auto viewBars = view->getViewport().getViewWidth() / juce::roundToInt(view->getBarWidth());
    ASSERT_GT(viewBars, 0);
    EXPECT_LE(lane.getNumClipComponents(), 3 * viewBars + 3) << "not a cell for every chord detected";

    // Wherever the row shows, the chords there have their cells at their places.
    for (const auto index : { 0, 100, 255 })
    {
        SCOPED_TRACE(index);
        view->getViewport().setViewPosition(juce::roundToInt(view->ticksToPixels(index * Testing::bar)), 0);
        const auto* cell = lane.findCellForClip(detections.getClip(chords[static_cast<std::size_t>(index)]));
        ASSERT_NE(cell, nullptr);
        EXPECT_NEAR(cell->getX(), view->ticksToPixels(index * Testing::bar), 1.0f);
    }
}

// A lasso that the row scrolls under as it is dragged takes in every chord it has passed, also those that had no cell.
TEST_F(BrowsePage, ALassoAlongTheDetectRowTakesInTheChordsBeyondItsView)
{
    const auto chords = fillTheDetectRow(processor, 256);
    auto* view = page().getAnalyseTrackView();
    ASSERT_TRUE(view != nullptr && view->isVisible());

    const auto start = page().getLocalPoint(view, view->getViewport().getBounds().getTopLeft());
    const auto rowLength = juce::roundToInt(view->ticksToPixels(static_cast<double>(chords.size()) * Testing::bar));
    const juce::Rectangle<int> wholeRow { start.x, start.y, rowLength, view->getViewport().getHeight() };

    juce::Array<UI::Components::ClipComponent*> lassoed;
    page().findLassoItemsInArea(lassoed, wholeRow);
    EXPECT_EQ(lassoed.size(), static_cast<int>(chords.size()));
}

// Shift adds to every selected chord and Ctrl toggles against every one, also one out of view without a cell; a chord
// too short for its cell to have any width is met where the row draws it.
TEST_F(BrowsePage, AShiftLassoAddsToTheWholeSelectionAndACtrlLassoTogglesAgainstItCellsOrNot)
{
    using Testing::bar;
    const auto chords = fillTheDetectRow(processor, 1024);
    auto& detections = *processor->getAnalyseArrangement();
    detections.getMasterTrack()->setClipLength(chords[4], bar / 40, Core::Sequencer::ActionContext::unrecorded());
    auto* view = page().getAnalyseTrackView();
    ASSERT_TRUE(view != nullptr && view->isVisible());
    auto& lane = view->getLane();
    auto& selection = processor->getClipSelection();
    const auto clip = [&](std::size_t index) { return detections.getClip(chords[index]); };
    const auto selected = [&]
    {
        std::vector<std::size_t> indices;
        for (std::size_t index = 0; index < chords.size(); ++index)
            if (selection.contains(clip(index)))
                indices.push_back(index);
        return indices;
    };

    // From the gap after the short chord back to a point of the row, lower down. The key of the row, which the
    // program looks for as it starts, shows the row's end when it is found: at the start again, with no message
    // between that and the press.
    const auto lassoBack = [&](double toTicks, juce::ModifierKeys keys)
    {
        view->getViewport().setViewPosition(0, 0);
        const auto y = lane.getHeight() / 2;
        const auto from =
            page().getLocalPoint(&lane, juce::Point { juce::roundToInt(view->ticksToPixels(4.5 * bar)), y });
        const auto to =
            page().getLocalPoint(&lane, juce::Point { juce::roundToInt(view->ticksToPixels(toTicks)), y + 5 });
        Testing::Ui::drag(page(), from, to, keys);
    };

    selection.addItem(clip(0), UI::Utility::SelectionGesture::continues);
    selection.addItem(clip(700), UI::Utility::SelectionGesture::finished);
    ASSERT_EQ(lane.findCellForClip(clip(700)), nullptr);
    ASSERT_LT(view->ticksToPixels(bar / 40), UI::Base::TrackComponent::narrowestCell);

    {
        const Testing::FinishedGestures finished(selection);
        lassoBack(3.5 * bar, juce::ModifierKeys::shiftModifier);
        EXPECT_THAT(selected(), testing::ElementsAre(0, 3, 4, 700));
        EXPECT_EQ(finished.count(), 1) << "one gesture for all the lasso's steps";
    }

    lassoBack(3.5 * bar, juce::ModifierKeys::commandModifier);
    EXPECT_THAT(selected(), testing::ElementsAre(0, 700));

    lassoBack(4 * bar, {});
    EXPECT_THAT(selected(), testing::ElementsAre(4));
}

// A key found while a lasso is dragged along the Detect row, as the key of a take or of a file's detection is, shows
// the row's end once the lasso is let go: the row does not jump under the lasso, which would take in every chord that
// the jump passed over.
TEST_F(BrowsePage, AKeyFoundWhileALassoIsDraggedShowsTheEndOfTheDetectRowOnceItIsLetGo)
{
    using Testing::bar;
    const auto chords = fillTheDetectRow(processor, 256);
    auto& detections = *processor->getAnalyseArrangement();
    // A gap to press in, after the second chord.
    detections.getMasterTrack()->setClipLength(chords[1], bar / 2, Core::Sequencer::ActionContext::unrecorded());
    auto* view = page().getAnalyseTrackView();
    ASSERT_TRUE(view != nullptr && view->isVisible());
    auto& viewport = view->getViewport();
    viewport.setViewPosition(0, 0);
    Testing::pumpPendingMessages();
    auto& lane = view->getLane();
    const auto at = [&](double ticks, int y) {
        return page().getLocalPoint(&lane, juce::Point { juce::roundToInt(view->ticksToPixels(ticks)), y });
    };

    // Found as the lasso's first step is taken.
    juce::MessageManager::callAsync(
        [this]
        {
            Core::MusicTheory::ScaleAnalyser analyser;
            analyser.setChords({ Core::MusicTheory::ChordsData::getInstance()->identifyChord({ 60, 64, 67 }) });
            analyser.analyse();
            processor->getBrowse().setScaleAnalysis(analyser.getResults(), State::Browse::SelectFirstScale::no);
        });
    Testing::Ui::drag(page(), at(1.75 * bar, lane.getHeight() / 2), at(3.5 * bar, lane.getHeight() / 2 + 5));

    EXPECT_THAT(selectedOfTheDetectRow(processor, chords), testing::ElementsAre(2, 3));
    EXPECT_EQ(viewport.getViewPositionX(), lane.getWidth() - viewport.getViewWidth());
}

// A lasso that scrolled the row under it and is then dragged back past the place where it was pressed runs from that
// place, which the row has carried along, to the pointer: not from where the press was on the screen.
TEST_F(BrowsePage, ALassoDraggedBackPastItsPressAfterTheRowScrolledTakesInOnlyTheChordsFromThePressToThePointer)
{
    using Testing::bar;
    const auto chords = fillTheDetectRow(processor, 256);
    auto& detections = *processor->getAnalyseArrangement();
    // A gap to press in, after the thirteenth chord.
    detections.getMasterTrack()->setClipLength(chords[12], bar / 2, Core::Sequencer::ActionContext::unrecorded());
    auto* view = page().getAnalyseTrackView();
    ASSERT_TRUE(view != nullptr && view->isVisible());
    auto& viewport = view->getViewport();
    auto& lane = view->getLane();
    const auto barWidth = view->ticksToPixels(bar);
    const auto startX = juce::roundToInt(10 * barWidth);
    viewport.setViewPosition(startX, 0);
    Testing::pumpPendingMessages();
    const auto y = lane.getHeight() / 2;
    const auto pressed = page().getLocalPoint(&lane, juce::Point { juce::roundToInt(12.75 * barWidth), y });
    const auto leftEdge = page().getLocalPoint(&viewport, juce::Point { 0, y });
    const auto released = pressed + juce::Point { juce::roundToInt(3 * barWidth), 5 };

    // Moved about at the row's left edge, where each step scrolls the row back, then over to the right of the press.
    std::vector path { pressed };
    for (int step = 0; step < 12; ++step)
        path.push_back(leftEdge + juce::Point { step % 2, 0 });
    path.push_back(released);
    Testing::Ui::drag(page(), path);

    const auto scrolledBy = startX - viewport.getViewPositionX();
    ASSERT_GT(scrolledBy, juce::roundToInt(barWidth / 2)) << "the row scrolled under the lasso";
    const auto pointerInRow = lane.getLocalPoint(&page(), released).x;
    ASSERT_GT(pointerInRow, juce::roundToInt(13.5 * barWidth)) << "the pointer ended right of the press in the row";

    std::vector<std::size_t> expected;
    for (auto index = std::size_t { 13 }; static_cast<float>(index) * barWidth < static_cast<float>(pointerInRow);
         ++index)
        expected.push_back(index);

    EXPECT_EQ(selectedOfTheDetectRow(processor, chords), expected);
}

// Held at the row's left edge, a lasso scrolls the row back under it: its band runs from the pointer to where the press
// has gone with its chords, not to the place on the page where it was pressed.
TEST_F(BrowsePage, ALassosBandFollowsItsPressAsTheRowScrollsUnderIt)
{
    using Testing::bar;
    fillTheDetectRow(processor, 256);
    auto* view = page().getAnalyseTrackView();
    ASSERT_TRUE(view != nullptr && view->isVisible());
    auto& viewport = view->getViewport();
    auto& lane = view->getLane();
    viewport.setViewPosition(juce::roundToInt(view->ticksToPixels(100 * bar)), 0);
    Testing::pumpPendingMessages();

    const auto y = lane.getHeight() / 2;
    const auto pressed =
        page().getLocalPoint(&lane, juce::Point { juce::roundToInt(view->ticksToPixels(101.5 * bar)), y });
    const auto event = [&](juce::Point<int> inPage)
    {
        return Testing::Ui::eventFor(lane, lane.getLocalPoint(&page(), inPage).toFloat(),
                                     juce::ModifierKeys::leftButtonModifier,
                                     lane.getLocalPoint(&page(), pressed).toFloat());
    };
    const auto leftEdge = page().getLocalPoint(&viewport, juce::Point { 2, y + 5 });
    const auto before = viewport.getViewPositionX();
    page().mouseDown(event(pressed));

    for (int step = 0; step < 8; ++step)
    {
        page().mouseDrag(event(leftEdge + juce::Point { step % 2, 0 }));
        Testing::pumpPendingMessages();
    }

    ASSERT_LT(viewport.getViewPositionX(), before - 20) << "the row scrolled back";
    const auto pressNow =
        page().getLocalPoint(&lane, juce::Point { juce::roundToInt(view->ticksToPixels(101.5 * bar)), y });
    const auto shown = page().getLocalArea(&viewport, viewport.getLocalBounds());

    // A step draws the band over the row as it finds it, then scrolls the row on.
    page().mouseDrag(event(leftEdge));
    juce::Rectangle<int> band;
    for (auto* child : page().getChildren())
        if (dynamic_cast<juce::LassoComponent<UI::Components::ClipComponent*>*>(child) != nullptr)
            band = child->getBounds();

    EXPECT_EQ(band.getX(), leftEdge.x);
    EXPECT_NEAR(band.getRight(), std::min(pressNow.x, shown.getRight()), 1) << "pressed at " << pressed.x;
    page().mouseUp(event(leftEdge));
}

// The row shown can change while a lasso is dragged, as it does when an arrow key chooses a chord set: the lasso ends
// with the row it was pressed on, and takes in nothing of the other.
TEST_F(BrowsePage, ALassoEndsWithTheRowItWasPressedOnWhenTheOtherRowShows)
{
    using Testing::bar;
    chooseCommonProgression(popProgression);
    const auto chords = fillTheDetectRow(processor, 256);
    auto& detections = *processor->getAnalyseArrangement();
    // A gap to press in, after the hundred and third chord.
    detections.getMasterTrack()->setClipLength(chords[102], bar / 2, Core::Sequencer::ActionContext::unrecorded());
    auto* view = page().getAnalyseTrackView();
    ASSERT_TRUE(view != nullptr && view->isVisible());
    auto& lane = view->getLane();
    view->getViewport().setViewPosition(juce::roundToInt(view->ticksToPixels(100 * bar)), 0);
    Testing::pumpPendingMessages();

    const auto y = lane.getHeight() / 2;
    const juce::Point pressed { juce::roundToInt(view->ticksToPixels(102.75 * bar)), y };
    const auto event = [&](juce::Point<int> inPage)
    {
        return Testing::Ui::eventFor(lane, lane.getLocalPoint(&page(), inPage).toFloat(),
                                     juce::ModifierKeys::leftButtonModifier, pressed.toFloat());
    };
    page().mouseDown(event(page().getLocalPoint(&lane, pressed)));
    page().mouseDrag(
        event(page().getLocalPoint(&lane, juce::Point { juce::roundToInt(view->ticksToPixels(104.5 * bar)), y + 5 })));
    Testing::pumpPendingMessages();
    const auto selected = [&] { return selectedOfTheDetectRow(processor, chords); };
    ASSERT_THAT(selected(), testing::ElementsAre(103, 104));

    processor.set(ParameterIds::sectionATrackType, 0);
    auto* chordSetView = page().getChordSetTrackView();
    ASSERT_TRUE(chordSetView != nullptr && chordSetView->isVisible());
    auto& chordSetLane = chordSetView->getLane();
    ASSERT_EQ(chordSetLane.getNumClipComponents(), 4);
    const auto* second = chordSetLane.getClipComponent(1);
    page().mouseDrag(event(page().getLocalPoint(second, second->getLocalBounds().getCentre())));
    Testing::pumpPendingMessages();

    EXPECT_THAT(selected(), testing::ElementsAre(103, 104));
    EXPECT_EQ(processor->getClipSelection().size(), 2u) << "no chord of the chord set";
    page().mouseUp(event(page().getLocalPoint(second, second->getLocalBounds().getCentre())));
}

/** The names of the arrangement's chords on its master track, in order and separated by blanks. */
juce::String clipNamesOf(const Core::Sequencer::Arrangement& arrangement)
{
    juce::StringArray names;

    for (const auto uid : clipsOf(&arrangement))
        names.add(arrangement.getClip(uid)->getName());

    return names.joinIntoString(" ");
}

// The row plays its chords through the project's global performance, whose name is none of theirs: the chords that
// detection writes into the row on view keep the names of their chords as more arrive and as they grow.
TEST_F(BrowsePage, ChordsDetectedIntoTheRowOnViewKeepTheNamesOfTheirChords)
{
    processor.set(ParameterIds::sectionATrackType, 1);
    Testing::pumpPendingMessages();
    auto& detections = *processor->getAnalyseArrangement();
    ASSERT_TRUE(page().getAnalyseTrackView() != nullptr && page().getAnalyseTrackView()->isVisible());

    constexpr auto sampleRate = 44100.0;
    const auto file = Testing::testHome().getChildFile("chords.wav");
    Testing::writeWav(file, Testing::sineProgression(sampleRate), sampleRate);
    auto& analyser = processor->getAudioAnalyser();
    analyser.analyseFile(file);
    ASSERT_TRUE(Testing::pumpUntil([&] { return !analyser.isAnalysingFile(); }, std::chrono::minutes(2)));
    EXPECT_EQ(clipNamesOf(detections), Testing::progressionNames);

    // Played key by key while recording: the first key makes the chord and is its name, the others grow it.
    processor.set(ParameterIds::detectRecording, 1);

    for (const auto key : Testing::cMajor)
        processor.runBlock(juce::MidiMessage::noteOn(1, key, std::uint8_t { 100 }));

    const auto grownToCMajor = [&]
    {
        const auto chords = clipsOf(&detections);
        const auto* grown = chords.size() == 5 ? detections.getNoteSequence(chords.back()) : nullptr;
        return grown != nullptr && grown->getChordName(false) == "Cmaj";
    };
    ASSERT_TRUE(Testing::pumpUntil(grownToCMajor));

    const auto firstKey = Core::MusicTheory::ChordsData::getInstance()->identifyChord({ Testing::cMajor.front() });
    EXPECT_EQ(clipNamesOf(detections), Testing::progressionNames + " " + firstKey->getName());
}
} // namespace
