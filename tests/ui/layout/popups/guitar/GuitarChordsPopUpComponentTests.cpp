/*
 * Checks the guitar chord chart pop-up against a live processor: edits go into the main track, and
 * the tests read back which charts exist, their names and the shape each one shows. The chart list
 * holds one slot per chord, and a slot is null while its chart is not made, so tests look for null
 * before they use a slot far along the strip. Shapes are changed by clicks on a chart's selector,
 * so the input path is tested along with the state. Most tests share a fixture that hosts the
 * pop-up alone in a window. The last one opens it through the toggles of the whole editor.
 */
#include "ui/layout/popups/guitar/GuitarChordsPopUpComponent.h"

#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/main/keyboard/KeyboardComponent.h"
#include "ui/layout/popups/guitar/GuitarSettingsPopUpComponent.h"

#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sequencer::ActionContext;
using Testing::TestProcessor;
namespace Ui = Testing::Ui;

// The pop-up fills a host component, and the window is made last, once the host has its size and
// its child. Charts depend on what is in view, so the bounds must be set before a test adds
// chords.
class ChordCharts : public testing::Test
{
protected:
    ChordCharts()
    {
        host.setSize(1292, 855);
        popUp.setBounds(host.getLocalBounds());
        host.addAndMakeVisible(popUp);
        window.emplace(host);
    }

    // Lists the made charts in slot order and skips null slots. The result matches the track only
    // when it is short enough for every chart to be made, as in the tests that compare names.
    static std::vector<std::string> namesOf(const GuitarChordsPopUpComponent& charts)
    {
        std::vector<std::string> shown;

        for (const auto& chart : charts.getCharts())
            if (chart != nullptr)
                shown.push_back(chart->getNameLabel().getText().toStdString());

        return shown;
    }

    std::vector<std::string> names() const { return namesOf(popUp); }

    // Looks the chord up by its root note and its type, so the count comes from the processor's
    // own chord library and no test has to hard-code it.
    int numShapes(const Testing::Keys& keys) const
    {
        const Core::Sequencer::Chord chord(keys);
        return static_cast<int>(processor->getChordSetLibrary()
                                    .getGuitarPositions()
                                    .getPositions(chord.getRootNote()->getUuid(), chord.getChordType()->getUuid())
                                    .size());
    }

    /** Steps the chart to a shape as a user does, through its pill. */
    void stepTo(Components::GuitarChordComponent& chart, int index)
    {
        // Ends only when a click brings the chart to the index. An index that the chord has no
        // shape for would keep this loop running forever, so callers must pass one within the
        // chord's range.
        while (chart.getPositionIndex() != index)
            Ui::click(chart.getSelector());
    }

    // The order of these members matters. The pop-up is built from the processor, so the processor
    // comes first, and destruction runs backwards: window, pop-up, host, then processor.
    TestProcessor processor;
    juce::Component host;
    GuitarChordsPopUpComponent popUp { *processor };
    std::optional<Testing::TestWindow> window;
};

TEST_F(ChordCharts, MakeTheChartsOfALongTrackAsTheyComeIntoView)
{
    constexpr std::size_t numChords = 300;
    constexpr long fewerThanMade = 60;
    processor.addChords(std::vector<Testing::Keys>(numChords, Testing::gMajor));
    // Counts anew at each call, since scrolling changes which slots are filled.
    const auto made = [this]
    {
        return std::count_if(popUp.getCharts().begin(), popUp.getCharts().end(),
                             [](auto& chart) { return chart != nullptr; });
    };
    ASSERT_EQ(popUp.getCharts().size(), numChords);
    EXPECT_GT(made(), 0);
    EXPECT_LT(made(), fewerThanMade);
    // Moves the first chart off its default shape before it scrolls away, so that the last check
    // can tell a kept shape from a fresh chart, which would show 0.
    stepTo(*popUp.getCharts().front(), 1);

    auto& viewport = popUp.getViewport();
    // The strip's width less the view's width is the furthest scroll position, which brings the
    // last chart fully into view.
    viewport.setViewPosition(popUp.getStrip().getWidth() - viewport.getViewWidth(), 0);
    ASSERT_NE(popUp.getCharts().back(), nullptr);
    EXPECT_EQ(popUp.getCharts().back()->getNameLabel().getText(), "Gmaj");
    EXPECT_TRUE(viewport.getViewArea().contains(popUp.getCharts().back()->getBounds()));
    EXPECT_LT(made(), fewerThanMade) << "the charts left behind go";

    viewport.setViewPosition(0, 0);
    ASSERT_NE(popUp.getCharts().front(), nullptr);
    EXPECT_EQ(popUp.getCharts().front()->getPositionIndex(), 1) << "the shape stepped to, kept while out of view";
}

TEST_F(ChordCharts, AreMadeAnewOnceForAnEditThatAddsOrDeletesManyChords)
{
    // Each chord of a paste or of a deleted selection is announced, and each rebuild walks the whole track.
    constexpr std::size_t numPasted = 40;
    processor.addChords({ Testing::cMajor });
    // Taken after the first chord is in, so the checks below count only the rebuilds of the paste
    // and the delete.
    const auto before = popUp.getNumRebuilds();
    std::vector<Core::Sequencer::Uid> pasted;
    {
        // The edit is complete when this object leaves its scope. The check inside the braces
        // therefore still sees the single C major chart, and those after them see 41 charts from
        // one rebuild.
        const Core::Sequencer::UndoManager::ScopedTransaction paste(processor->getUndoManager(), "Paste");
        pasted = processor.addChords(std::vector<Testing::Keys>(numPasted, Testing::gMajor));
        EXPECT_EQ(popUp.getCharts().size(), 1u) << "not before the edit is complete";
    }
    EXPECT_EQ(popUp.getNumRebuilds(), before + 1);
    EXPECT_EQ(popUp.getCharts().size(), numPasted + 1);

    {
        const Core::Sequencer::UndoManager::ScopedTransaction remove(processor->getUndoManager(), "Delete");
        for (const auto uid : pasted)
            processor.master().detachClip(uid, ActionContext::userEdit());
    }
    EXPECT_EQ(popUp.getNumRebuilds(), before + 2);
    EXPECT_EQ(names(), std::vector<std::string> { "Cmaj" });
}

TEST_F(ChordCharts, ShowAChartForEveryChordOfTheMainTrackInTheOrderOfTheClips)
{
    const auto uids = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    ASSERT_EQ(popUp.getCharts().size(), 3u);
    EXPECT_EQ(names(), (std::vector<std::string> { "Cmaj", "Gmaj", "Am" }));

    // The last clip moves to the front.
    processor.master().setClipStart(uids[2], -Testing::bar, ActionContext::userEdit());
    EXPECT_EQ(names(), (std::vector<std::string> { "Am", "Cmaj", "Gmaj" }));

    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    // Six charts at a step of 90 make 540, less 8 once for the whole strip: 532.
    EXPECT_EQ(popUp.getStrip().getWidth(), 6 * 90 - 8);

    Testing::saveScreenshot(popUp, "chord_charts");
    Testing::saveScreenshot(popUp, "chord_charts", 2.0f);
}

TEST_F(ChordCharts, FollowAnEditedChordAndKeepOnlyAShapeItHas)
{
    const auto uid = processor.addChords({ Testing::cMajor })[0];
    const auto shapesOfMajor = numShapes(Testing::cMajor);
    const std::vector<Testing::Keys> candidates { { 60, 64, 67, 71 }, { 60, 64, 67, 70 }, { 60, 65, 67 },
                                                  { 60, 63, 66 },     { 60, 64, 68 },     { 60, 63, 67 } };
    // Picks the first chord that has shapes, but fewer than C major. If C major had 5 shapes and
    // the candidate 3, the chart would stand at index 4 while the new chord ends at index 2, so
    // the old index cannot be kept.
    const auto fewer =
        std::find_if(candidates.begin(), candidates.end(),
                     [&](const auto& keys) { return numShapes(keys) > 0 && numShapes(keys) < shapesOfMajor; });
    ASSERT_NE(fewer, candidates.end()) << "no chord has fewer shapes than C major";

    // The last shape of C major, an index which the chosen chord is sure to lack.
    stepTo(*popUp.getCharts().front(), shapesOfMajor - 1);
    processor.sequence(uid).setChord(*fewer, ActionContext::userEdit());

    ASSERT_EQ(popUp.getCharts().size(), 1u);
    EXPECT_EQ(names()[0], Core::Sequencer::Chord(*fewer).getDisplayName().toStdString());
    EXPECT_EQ(popUp.getCharts().front()->getPositionIndex(), 0);
}

TEST_F(ChordCharts, KeepTheChosenShapesWhenClipsComeAndForgetThemWithTheScale)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    stepTo(*popUp.getCharts()[0], 2);

    processor.addChords({ Testing::aMinor });
    ASSERT_EQ(popUp.getCharts().size(), 3u);
    EXPECT_EQ(popUp.getCharts()[0]->getPositionIndex(), 2);

    processor->getBrowse().setSelectedScale(
        Core::MusicTheory::ScalesData::getInstance()->getScale("D Major scale")->getId());
    // The charts are read only after this call, once the scale change has been carried through.
    processor.settle();
    EXPECT_EQ(popUp.getCharts()[0]->getPositionIndex(), 0);
}

TEST_F(ChordCharts, FollowTheNewMainTrackAfterAStateRestore)
{
    processor.addChords({ Testing::cMajor });
    juce::MemoryBlock state;
    // The state holds C major alone. The two chords added next must be gone after the restore.
    processor->getStateInformation(state);
    processor.addChords({ Testing::gMajor, Testing::aMinor });
    ASSERT_EQ(popUp.getCharts().size(), 3u);

    // The editor hands the restore to its pop-ups around the swap.
    popUp.unload();
    processor.restore(state);
    popUp.load();
    EXPECT_EQ(names(), (std::vector<std::string> { "Cmaj" }));

    // A chord added after the restore shows that the pop-up follows edits of the new track and did
    // not just read it once in load().
    processor.addChords({ Testing::gMajor });
    EXPECT_EQ(names(), (std::vector<std::string> { "Cmaj", "Gmaj" }));
}

TEST_F(ChordCharts, AreMadeOnlyWhileShownAndShowTheMainTrackAsItIsThen)
{
    // A pop-up made over a song makes no chart for it until it shows.
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    // A JUCE component starts out invisible, and addChildComponent() leaves it so, unlike
    // addAndMakeVisible().
    GuitarChordsPopUpComponent hidden { *processor };
    host.addChildComponent(hidden);
    hidden.setBounds(host.getLocalBounds());
    EXPECT_TRUE(hidden.getCharts().empty());

    hidden.setVisible(true);
    ASSERT_EQ(hidden.getCharts().size(), 2u);
    stepTo(*hidden.getCharts()[0], 2);

    // Chords that come while it is hidden make nothing; it shows them once it shows, with the shape chosen before.
    hidden.setVisible(false);
    processor.addChords({ Testing::aMinor, Testing::cMajor });
    // The two charts made earlier stay as they were, though the track now has four chords.
    EXPECT_EQ(hidden.getCharts().size(), 2u);

    hidden.setVisible(true);
    EXPECT_EQ(namesOf(hidden), (std::vector<std::string> { "Cmaj", "Gmaj", "Am", "Cmaj" }));
    EXPECT_EQ(hidden.getCharts()[0]->getPositionIndex(), 2);

    // A scale chosen while it is hidden still returns every chart to its first shape.
    hidden.setVisible(false);
    processor->getBrowse().setSelectedScale(
        Core::MusicTheory::ScalesData::getInstance()->getScale("D Major scale")->getId());
    processor.settle();
    // Still the old shape: the scale change reaches the charts only when the pop-up shows again.
    EXPECT_EQ(hidden.getCharts()[0]->getPositionIndex(), 2);

    hidden.setVisible(true);
    EXPECT_EQ(hidden.getCharts()[0]->getPositionIndex(), 0);
}

TEST_F(ChordCharts, StayOpenWhenTheUserClicksOutsideThePanel)
{
    // Stands in for whatever lies under the pop-up and counts the clicks that get through to it.
    struct Behind final : juce::Component
    {
        void mouseDown(const juce::MouseEvent&) override { ++clicks; }
        int clicks = 0;
    } behind;
    host.addAndMakeVisible(behind);
    behind.setBounds(host.getLocalBounds());
    // The component added last lies on top, so without this the click would reach it whether or
    // not the pop-up lets clicks through. The argument false leaves the keyboard focus alone.
    popUp.toFront(false);

    // Five pixels left of and above the panel's corner: a corner at (100, 80) gives (95, 75). The
    // point is outside the panel yet still over the pop-up, which fills the host.
    const auto outside = popUp.getPanelArea().toNearestInt().getTopLeft() - juce::Point<int>(5, 5);
    Ui::click(host, outside);
    EXPECT_EQ(behind.clicks, 1);
    EXPECT_TRUE(popUp.isVisible());
}
} // namespace
} // namespace Orvanta::UI::Layout

namespace Orvanta::UI::Layout
{
namespace
{
// Uses the toggles of the keyboard page in a full editor, so it also covers how the pop-up manager
// opens and closes the two guitar pop-ups.
TEST(GuitarToolsInTheEditor, OpenTheChordChartsAndTheGuitarSettingsAndSeeTheEditorBehindTheCharts)
{
    Testing::TestProcessor processor;
    processor.addChords({ Testing::cMajor, Testing::aMinor, Testing::gMajor });
    processor.set(ParameterIds::keyFretMode, 2);
    // The caller owns the editor that createEditorIfNeeded() returns. Declared after the
    // processor, it is deleted before it, as JUCE requires.
    const std::unique_ptr<Plugin::PluginEditor> editor(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    ASSERT_NE(editor, nullptr);
    editor->setSize(1292, 855);
    Testing::TestWindow window(*editor);
    Testing::pumpPendingMessages();

    auto* keyboard =
        dynamic_cast<KeyboardComponent*>(editor->getMainEditor().getPage(MainEditorComponent::Page::keyboard));
    ASSERT_NE(keyboard, nullptr);
    auto& tools = keyboard->getGuitarSettings();
    auto& popUps = editor->getPopUpManager();

    Ui::click(tools.fretboardToolsToggle);
    // The cast gives null both when no pop-up is visible and when another kind is, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<GuitarSettingsPopUpComponent*>(popUps.getVisiblePopUp()), nullptr);
    // The toggle does not stay on while its pop-up is open.
    EXPECT_FALSE(tools.fretboardToolsToggle.getToggleState());
    Testing::saveScreenshot(*editor, "editor_guitar_settings");

    // The first click lands outside the settings' panel and closes them.
    Ui::click(tools.chordChartsToggle);
    EXPECT_EQ(popUps.getVisiblePopUp(), nullptr);
    Ui::click(tools.chordChartsToggle);
    auto* charts = dynamic_cast<GuitarChordsPopUpComponent*>(popUps.getVisiblePopUp());
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(charts->getCharts().size(), 3u);
    EXPECT_FALSE(tools.chordChartsToggle.getToggleState());
    Testing::saveScreenshot(*editor, "editor_chord_charts");
    Testing::saveScreenshot(*editor, "editor_chord_charts", 2.0f);
}
} // namespace
} // namespace Orvanta::UI::Layout
