/*
 * Runs the Create page inside the real editor layout and checks how its tools, its selections and
 * the processor's state act on one another. A parameter chooses the tool, so tests mostly switch
 * by setting createMode and then look at the page. Chords selected for editing live in the
 * processor's clip selection, while the page's lasso keeps a selection of cells, and Explore a
 * selection of its own. Leaving the circle of fifths and coming back makes it choose its chord
 * afresh, which several tests use as a reset. The processor outlives the editor, so a test can
 * close and reopen the editor on the same state.
 */
#include "ui/layout/create/CreateComponent.h"

#include "WindowPress.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/TheoryTesting.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "state/browse/Browse.h"
#include "state/create/Create.h"
#include "state/create/CreateArrangementManager.h"
#include "support/FinishedGestures.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/ShiftLasso.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/controls/ArrowComboComponent.h"
#include "ui/layout/browse/panels/LeftMenuComponent.h"
#include "ui/layout/create/circle/CircleFifthsComponent.h"
#include "ui/layout/create/colours/ColoursComponent.h"
#include "ui/layout/create/explore/ExploreComponent.h"
#include "ui/layout/create/modulation/ModulationComponent.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/main/sketch/SketchComponent.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Testing::beat;
using Tool = CreateComponent::Tool;
using Gesture = Utility::SelectionGesture;
using Row = State::CreateArrangementManager::CircleOfFifthsRow;

/** The editor's layout with the pages of this build, showing the Create page. */
struct CreatePageTest : testing::Test
{
    CreatePageTest()
    {
        // The tab is set before the editor opens, so that the layout comes up with the Create page
        // showing.
        processor.set(ParameterIds::mainTabs, 1);
        openEditor();
    }

    // The layout refers to the pop-up manager and the window to the layout, so they are built in
    // this order. The table of panels is empty, as these tests open none.
    void openEditor()
    {
        popUps.emplace(*processor, PopUpManager::PanelTable {});
        layout.emplace(*processor, *popUps);
        layout->setSize(1292, 855);
        window.emplace(*layout);
    }

    // Takes things down in the reverse order, so that nothing is destroyed while something built
    // on it still stands.
    void closeEditor()
    {
        window.reset();
        layout.reset();
        popUps.reset();
    }

    // Looks the page up anew at each call, because a reopened editor has a different one.
    // References taken from it end with closeEditor().
    CreateComponent& page() const
    {
        auto* found = dynamic_cast<CreateComponent*>(layout->getPage(MainEditorComponent::Page::create));
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // A tool can be null, as the circle of fifths is before it first shows. That counts as not
    // visible.
    std::vector<Tool> visibleTools() const
    {
        std::vector<Tool> shown;
        for (int index = 0; index < CreateComponent::numTools; ++index)
            if (auto* tool = page().getTool(Tool(index)); tool != nullptr && tool->isVisible())
                shown.push_back(Tool(index));
        return shown;
    }

    // The processor's selection, which tools share, not the cells of the page's lasso.
    Utility::ClipSelection& selection() const { return processor->getClipSelection(); }

    Testing::TestProcessor processor;
    std::optional<PopUpManager> popUps;
    std::optional<MainEditorComponent> layout;
    std::optional<Testing::TestWindow> window;
};

TEST_F(CreatePageTest, ShowsTheToolThatTheModeChoosesAndMovesItsContentWithTheKeyboardPanel)
{
    ASSERT_TRUE(page().isShowing());
    EXPECT_NE(page().getCurrentScale(), nullptr);
    EXPECT_NE(page().getScaleStrip(), nullptr);

    // Pairs a mode with the tools expected to show. Mode 7 belongs to no tool, so the page shows
    // none, though the left menu stays.
    const struct
    {
        int mode;
        std::vector<Tool> shown;
    } cases[] {
        { 3, { Tool::colours } }, { 2, { Tool::explore } },        { 1, { Tool::modulation } },
        { 4, { Tool::sketch } },  { 0, { Tool::circleOfFifths } }, { 7, {} },
    };

    for (const auto& [mode, shown] : cases)
    {
        processor.set(ParameterIds::createMode, mode);
        EXPECT_EQ(visibleTools(), shown) << mode;
        EXPECT_TRUE(page().getLeftMenu()->isShowing()) << mode;
    }

    // The menu chooses the tool.
    Testing::Ui::click(*page().getLeftMenu(), page().getLeftMenu()->getEntryBounds(3).getCentre());
    // Entry 3 sets mode 3. The loop ended in mode 7 with no tool showing, so the change can come
    // only from the click.
    EXPECT_EQ(processor.get(ParameterIds::createMode), 3.0f);
    EXPECT_EQ(visibleTools(), std::vector { Tool::colours });

    // The loop has been through mode 0, so the circle exists by now even though Colours is
    // showing.
    auto& circle = *page().getCircleOfFifths();
    // Mode 0 moves the content down by 52 and mode 1 puts it back to 0, for the hidden circle as
    // well as for the visible tool.
    processor.set(ParameterIds::keyFretMode, 0);
    EXPECT_EQ(circle.getContentOffset(), 52);
    EXPECT_EQ(page().getColours()->getContentOffset(), 52);
    processor.set(ParameterIds::keyFretMode, 1);
    EXPECT_EQ(circle.getContentOffset(), 0);
    EXPECT_EQ(page().getColours()->getContentOffset(), 0);
    // The tool takes what is left of the page beside 96 px on the left and below 76 px at the top.
    EXPECT_EQ(circle.getBounds(), juce::Rectangle<int>(96, 76, page().getWidth() - 96, page().getHeight() - 76));
}

TEST_F(CreatePageTest, ShowingExploreSelectsItsFirstChordInItsOwnSelection)
{
    processor.set(ParameterIds::createMode, 2);
    auto* explore = page().getExplore();
    ASSERT_NE(explore, nullptr);
    ASSERT_EQ(explore->getSelection().size(), 1u);

    const auto chosen = *explore->getSelection().begin();
    const auto& track = *chosen->getArrangement().getMasterTrack();
    // First means earliest in time, so the clips are taken in order of their start.
    EXPECT_EQ(chosen->getUid(), track.getClipUidsSortedByStart().front());
    EXPECT_TRUE(selection().empty()) << "the tool's choice stays its own";
}

TEST_F(CreatePageTest, SoundsTheTriadOfAPressedKeyOfTheWheelUntilItIsLetGo)
{
    processor.set(ParameterIds::createMode, 0);
    auto& c = page().getCircleOfFifths()->getWheel().getMajorButton(0);
    ASSERT_TRUE(c.isShowing());
    ASSERT_EQ(c.getButtonText(), "C");

    // Drops the MIDI sent so far, so that what is counted comes from this press.
    processor.clearSentMidi();
    {
        // The button is held for as long as this object lives. The inner scope lets it go after
        // four beats of audio.
        const Testing::WindowPress press(c, c.getLocalBounds().getCentre());
        processor.run(4.0 * beat);
    }
    // Audio has to run on after the release for the ends of the notes to be sent.
    processor.run(beat);

    const auto notes = processor.getSentNotes();
    std::vector<int> keys;
    for (const auto& note : notes)
    {
        keys.push_back(note.key);
        // The length follows the press, four beats here, give or take 20.
        EXPECT_NEAR(note.length, 4.0 * beat, 20.0) << note.key;
    }
    // C, E and G from key 48 up, in whatever order they were sent.
    EXPECT_THAT(keys, testing::UnorderedElementsAre(48, 52, 55));

    // The press also chose C major as the key of the circle.
    const auto scale = processor->getCreate().getSelectedScale();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->getName(), "C Major scale");
    EXPECT_TRUE(c.getToggleState());
}

TEST_F(CreatePageTest, KeepsOneChordSelectedWhileTheCircleOfFifthsShows)
{
    processor.set(ParameterIds::createMode, 3);
    auto& main = *processor->getMainArrangement();

    // With an empty Main Track nothing is chosen.
    processor.set(ParameterIds::createMode, 0);
    EXPECT_TRUE(selection().empty());

    const auto uids = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    // The circle was already showing when the chords came in, so the test leaves it and returns to
    // make it choose. It takes the first chord.
    processor.set(ParameterIds::createMode, 3);
    processor.set(ParameterIds::createMode, 0);
    ASSERT_EQ(selection().size(), 1u);
    EXPECT_EQ(*selection().begin(), main.getClip(uids[0]));

    // Of three selected chords one stays, and the tool links its controls to it.
    for (const auto uid : uids)
        selection().addItem(main.getClip(uid), Gesture::continues);
    // Returning with three chords selected has to bring them down to one. Which one stays is left
    // open: the test asks only that it is one of the three.
    processor.set(ParameterIds::createMode, 3);
    processor.set(ParameterIds::createMode, 0);
    ASSERT_EQ(selection().size(), 1u);
    EXPECT_THAT(uids, testing::Contains((*selection().begin())->getUid()));
    // The control for the inversion is there because one chord is selected for it to work on.
    EXPECT_NE(page().getCircleOfFifths()->getModifierControl(CircleFifthsComponent::Modifier::inversion), nullptr);

    // On another page the selection is left alone.
    processor.set(ParameterIds::createMode, 3);
    for (const auto uid : uids)
        selection().addItem(main.getClip(uid), Gesture::continues);
    // The tab changes first, so the circle is chosen while the Create page is out of sight, and
    // the three chords stay selected.
    processor.set(ParameterIds::mainTabs, 0);
    processor.set(ParameterIds::createMode, 0);
    EXPECT_EQ(selection().size(), 3u);
}

TEST_F(CreatePageTest, ALassoFromEmptySpaceSelectsTheCellsOfTheFirstStripItCrosses)
{
    processor.set(ParameterIds::createMode, 0);
    auto& circle = *page().getCircleOfFifths();
    Testing::Ui::click(circle.getWheel().getMajorButton(7));
    auto* keys = circle.getStrip(Row::circleOfFifths);
    auto* suggestions = circle.getStrip(Row::suggestions);
    // Cells 0 and 1 are crossed by the lasso and cell 3 is dragged later, so at least four are
    // needed.
    ASSERT_GT(keys->getLane().getNumClipComponents(), 3);
    selection().clearSelection(Gesture::finished);

    // From the empty space left of the strips, across the first two cells of the key's row and into the search row.
    const auto strip = page().getLocalArea(&circle, keys->getBounds());
    // Starts 6 px left of the strip and 4 px above it, so that the press meets no cell. The end,
    // 30 px below the strip, reaches into the next row, whose chords must stay out.
    const juce::Point<int> from { strip.getX() - 6, strip.getY() - 4 };
    const juce::Point<int> to { strip.getX() + 120, strip.getBottom() + 30 };
    Testing::Ui::drag(page(), from, to);

    std::set<std::shared_ptr<Core::Sequencer::Clip>> expected;
    for (int i = 0; i < 2; ++i)
        expected.insert(keys->getLane().getClipComponent(i)->getClip());
    EXPECT_EQ(selection().getItems(), expected);
    // A clip's arrangement tells which strip it came from, so none may belong to that of the
    // suggestions.
    for (const auto& clip : selection())
        EXPECT_NE(&clip->getArrangement(), &suggestions->getLane().getTrack()->getArrangement());

    // A click there changes nothing, and tells nothing that follows the selection of a gesture.
    {
        // Counts the selection gestures that finish during its life. It is made after the lasso,
        // so the lasso's own is not in the count.
        const Testing::FinishedGestures finished(selection());
        Testing::Ui::click(page(), from);
        EXPECT_EQ(selection().getItems(), expected);
        EXPECT_EQ(finished.count(), 0);
    }

    // A press on a cell drags the chord instead.
    page().getLassoSelection().deselectAll();
    // The lasso's cells and the selected clips are kept apart, so both are emptied before the next
    // drag.
    selection().clearSelection(Gesture::finished);
    auto& cell = *keys->getLane().getClipComponent(3);
    // Long enough to cross other rows if it were a lasso. No cell in the lasso's selection shows
    // that it was not.
    Testing::Ui::drag(cell, cell.getLocalBounds().getCentre(), cell.getLocalBounds().getCentre().translated(0, 200));
    EXPECT_EQ(page().getLassoSelection().getNumSelected(), 0);
}

// JUCE sends the rest of a gesture to the component pressed alone. A lasso pressed on a modifier of the one chord
// selected, or on one of its arrows, takes the chord out of the selection at its first step, and the modifier goes with
// it: the lasso ends there, as a release would end it, and a chord dragged next moves as a chord, without a lasso from
// that press.
TEST_F(CreatePageTest, ALassoWhosePressedControlGoesWithTheSelectionEndsThere)
{
    processor.set(ParameterIds::createMode, 0);
    auto& circle = *page().getCircleOfFifths();
    Testing::Ui::click(circle.getWheel().getMajorButton(7));
    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });

    // The lasso is a direct child of the page, found here by its type.
    juce::Component* lasso = nullptr;
    for (auto* child : page().getChildren())
        if (dynamic_cast<juce::LassoComponent<CreateComponent::Cell*>*>(child) != nullptr)
            lasso = child;
    ASSERT_NE(lasso, nullptr);

    using Control = Components::ArrowComboComponent;
    // Each entry gets its component from a control given to it, because the control of one pass is
    // gone by the next.
    const struct
    {
        const char* part;
        juce::Component& (*of)(Control&);
    } parts[] {
        { "the number", [](Control& control) -> juce::Component& { return control; } },
        { "the left arrow", [](Control& control) -> juce::Component& { return control.getLeftArrow(); } },
        { "the right arrow", [](Control& control) -> juce::Component& { return control.getRightArrow(); } },
    };

    for (const auto& [part, of] : parts)
    {
        // Leaving the circle and returning selects one chord again and brings back the control
        // that the previous pass lost.
        processor.set(ParameterIds::createMode, 3);
        processor.set(ParameterIds::createMode, 0);
        ASSERT_EQ(selection().size(), 1u);
        auto* control = circle.getModifierControl(CircleFifthsComponent::Modifier::inversion);
        ASSERT_NE(control, nullptr);
        // Turns null when the component is deleted, which a plain pointer would not show.
        const juce::Component::SafePointer<juce::Component> pressed = &of(*control);

        const Testing::FinishedGestures finished(selection());
        // Worked out in page coordinates before the drag, since the component does not survive it.
        const auto from = page().getLocalPoint(pressed, pressed->getLocalBounds().getCentre());
        Testing::Ui::drag(page(), from, from + juce::Point(-30, 40));
        ASSERT_EQ(pressed, nullptr) << part << " outlived the step, and the release reached the page";
        EXPECT_FALSE(lasso->isVisible()) << part << ": the lasso stays on screen";
        EXPECT_EQ(finished.count(), 1) << part;

        // The clip is kept by itself, as the count below compares it with the selection after the
        // drag.
        auto& cell = *circle.getStrip(Row::circleOfFifths)->getLane().getClipComponent(3);
        const auto dragged = cell.getClip();
        const auto centre = cell.getLocalBounds().getCentre();
        Testing::Ui::drag(cell, centre, centre.translated(-20, 200));
        // Counts selected chords other than the dragged one, so the dragged chord alone passes,
        // and so does an empty selection.
        EXPECT_EQ(
            std::count_if(selection().begin(), selection().end(), [&](const auto& clip) { return clip != dragged; }), 0)
            << part << ": chords that a lasso from the first press crossed are selected";
    }
}

// A lasso combines with the selection as it begins, however that was chosen, and its steps are one selection gesture,
// which what follows the selection hears of once.
TEST_F(CreatePageTest, AShiftLassoKeepsAChordClickedBeforeItAndIsOneGesture)
{
    processor.set(ParameterIds::createMode, 0);
    auto& circle = *page().getCircleOfFifths();
    Testing::Ui::click(circle.getWheel().getMajorButton(7));
    // The lasso starts above the lane, and the shared check judges both what is selected and how
    // many gestures it took.
    Testing::expectAShiftLassoToKeepAChordClickedBeforeIt(page(), circle.getStrip(Row::circleOfFifths)->getLane(),
                                                          selection(), Testing::LassoFrom::above);
}

TEST_F(CreatePageTest, OfTheMediantsALassoTakesOnlyTheChordsLastPlayed)
{
    processor->getBrowse().setSelectedScale(Core::MusicTheory::scaleNamed("C Major scale")->getId());
    processor.set(ParameterIds::createMode, 1);
    // Modulation has modes of its own, and mode 3 is the one with the mediants, so both parameters
    // are needed.
    processor.set(ParameterIds::createModulationMode, 3);
    auto* mediants = page().getModulation()->getMediants();
    ASSERT_NE(mediants, nullptr);

    auto& scaleRow = mediants->getRow(0).getStrip()->getLane();
    // One chord for each of the seven degrees of C major.
    ASSERT_EQ(scaleRow.getNumClipComponents(), 7);
    // Playing two different chords puts two cells into the last played strip, which the second
    // lasso has to find.
    Testing::Ui::click(*scaleRow.getClipComponent(2));
    Testing::Ui::click(*scaleRow.getClipComponent(4));
    auto& played = mediants->getLastPlayedStrip()->getLane();
    ASSERT_EQ(played.getNumClipComponents(), 2);

    // Empties both selections, then draws from 3 px above the strip down to its lower right
    // corner, 2 px inside. The start lies outside the strip, while the path covers nearly its
    // whole width.
    const auto lassoOver = [this](juce::Component& strip)
    {
        selection().clearSelection(Gesture::finished);
        page().getLassoSelection().deselectAll();
        const auto area = page().getLocalArea(&strip, strip.getLocalBounds());
        Testing::Ui::drag(page(), { area.getX() + 2, area.getY() - 3 }, { area.getRight() - 2, area.getBottom() - 2 });
    };

    lassoOver(*mediants->getRow(0).getStrip());
    EXPECT_TRUE(selection().empty()) << "the scale's row takes no part";

    lassoOver(*mediants->getLastPlayedStrip());
    // Both chords last played, compared as a set because a selection has no order to rely on.
    const std::set expected { played.getClipComponent(0)->getClip(), played.getClipComponent(1)->getClip() };
    EXPECT_EQ(selection().getItems(), expected);
}

TEST_F(CreatePageTest, ShowsEachToolAsItWasAfterTheEditorIsClosedAndOpenedAgain)
{
    const auto scale = Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale");
    processor->getBrowse().setSelectedScale(scale->getId());

    processor.set(ParameterIds::createMode, 0);
    // Gives the circle a key, which must still be there once the circle is made again in a new
    // editor.
    Testing::Ui::click(page().getCircleOfFifths()->getWheel().getMinorButton(4));
    processor.set(ParameterIds::createMode, 3);
    // Steps the third row's colouring and octave on, so that they differ from what they were when
    // the page opened.
    page().getColours()->getCombo(2)->onNext();
    Testing::Ui::click(page().getColours()->getOctaveControl(2)->getRightArrow());
    // The expected values are read back here, so the test does not depend on which colouring comes
    // next.
    const auto label = page().getColours()->getCombo(2)->getText();
    const auto octave = processor->getCreate().getColoursRowOctave(2);

    // The first pass reopens the editor on the living state. The second also restores the saved
    // state into the processor while no editor is open.
    for (const auto restore : { false, true })
    {
        const auto saved = processor.save();
        closeEditor();
        if (restore)
            processor.restore(saved);
        openEditor();

        EXPECT_EQ(visibleTools(), std::vector { Tool::colours }) << restore;
        auto& colours = *page().getColours();
        EXPECT_EQ(colours.getCombo(2)->getText(), label) << restore;
        EXPECT_EQ(processor->getCreate().getColoursRowOctave(2), octave) << restore;
        // The control takes the octave from the processor by way of the message loop, so the test
        // waits for it.
        EXPECT_TRUE(Testing::pumpUntil([&] { return colours.getOctaveControl(2)->getValue() == octave; }));
        EXPECT_TRUE(page().getLeftMenu()->isEntryHighlighted(3)) << restore;

        // The circle of fifths is made when it first shows, with its key.
        EXPECT_EQ(page().getCircleOfFifths(), nullptr);
        processor.set(ParameterIds::createMode, 0);
        ASSERT_NE(page().getCircleOfFifths(), nullptr);
        EXPECT_TRUE(page().getCircleOfFifths()->getWheel().getMinorButton(4).getToggleState()) << restore;
        // Back to Colours, so that the next pass saves and reopens with the same tool as the
        // first.
        processor.set(ParameterIds::createMode, 3);
    }

    // Each pass begins on Colours, shows the circle for its second picture and goes back, so both
    // sizes show the same states.
    for (int scaleFactor : { 1, 2 })
    {
        Testing::saveScreenshot(*layout, "create_page_colours_x" + juce::String(scaleFactor),
                                static_cast<float>(scaleFactor));
        processor.set(ParameterIds::createMode, 0);
        Testing::saveScreenshot(*layout, "create_page_circle_x" + juce::String(scaleFactor),
                                static_cast<float>(scaleFactor));
        processor.set(ParameterIds::createMode, 3);
    }
}
} // namespace
} // namespace Orvanta::UI::Layout
