/*
 * Runs the main editor in a test window and checks how its main track strip, keyboard panel and
 * transport label follow parameters, clicks and drags. The JoinedEditors fixture shares one
 * processor and one layout; its tests change a parameter or an arrangement, pump messages where
 * the interface catches up later, then read bounds, lanes, text or a written MIDI file. Clips are
 * kept by uid and matched to what is on screen through the lane that shows them. The last test
 * opens the plugin's own editor instead and repeats its checks over keyboard modes and sizes.
 */
#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "state/create/CreateArrangementManager.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/components/cells/ClipComponent.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/main/keyboard/KeyboardComponent.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"
#include "ui/utility/timeline/DraggedItemInfo.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Layout::KeyboardComponent;
using UI::Layout::MainEditorComponent;
using UI::Layout::MainTrackComponent;
using UI::Layout::PopUpManager;
using Page = MainEditorComponent::Page;
using Uid = Core::Sequencer::Uid;

// In ticks: chords two bars apart are expected 7680 apart below, so one bar is 3840.
constexpr double bar = Testing::bar;

/** The editor's layout with the pages this build has, in a window at the minimum size. */
class JoinedEditors : public testing::Test
{
protected:
    JoinedEditors()
    {
        layout.setSize(1292, 855);
        window.emplace(layout);
    }

    MainTrackComponent& strip() const
    {
        // Looked up by page id on each call instead of being kept, with the cast checking that the
        // page is of the expected class.
        auto* page = dynamic_cast<MainTrackComponent*>(layout.getPage(Page::mainTrack));
        EXPECT_NE(page, nullptr);
        return *page;
    }

    KeyboardComponent& keyboardPanel() const
    {
        auto* page = dynamic_cast<KeyboardComponent*>(layout.getPage(Page::keyboard));
        EXPECT_NE(page, nullptr);
        return *page;
    }

    UI::Base::TrackComponent& mainLane() const { return strip().getContent().getMainTrackView().getLane(); }

    // Finds a cell in the main lane only, so a clip shown in a sketch row's lane is not found
    // here. Callers check the result for null before using it.
    UI::Components::ClipComponent* cellOf(Uid uid) const
    {
        return mainLane().findCellForClip(processor->getMainArrangement()->getClip(uid));
    }

    juce::String transportText() const { return layout.getTransportLabel().getText().getText(); }

    Testing::TestProcessor processor;
    PopUpManager popUps { *processor, {} };
    MainEditorComponent layout { *processor, popUps };
    // Declared last, so it is destroyed first, while the layout it was made around still exists.
    // It is optional because the layout gets its size before the window is made.
    std::optional<Testing::TestWindow> window;
};

TEST_F(JoinedEditors, PlaceTheMainTrackAboveTheKeyboardPanelAtTheHeightItsModeGives)
{
    processor.set(ParameterIds::mainTabs, 0);
    ASSERT_TRUE(strip().isVisible());
    ASSERT_TRUE(keyboardPanel().isVisible());

    for (const auto& [mode, height] : { std::pair { 0, 48 }, std::pair { 1, 144 }, std::pair { 2, 144 } })
    {
        processor.set(ParameterIds::keyFretMode, mode);
        // The panel ends at 854, one pixel inside the window, and is 1290 wide, one pixel in from
        // either side. In mode 1 it starts at 854 - 144 = 710 and the strip at 710 - 76 = 634; in
        // mode 0 they start at 806 and 730.
        EXPECT_EQ(keyboardPanel().getBounds(), juce::Rectangle<int>(1, 854 - height, 1290, height)) << mode;
        EXPECT_EQ(strip().getBounds(), juce::Rectangle<int>(1, 854 - height - 76, 1290, 76)) << mode;
    }

    // The panel's own toggle switches it, and the layout follows.
    processor.set(ParameterIds::keyFretMode, 1);
    // One click moves the mode from 1 to 2. Both have the same height, so it is the fretboard
    // showing, and not the 144, that tells them apart.
    Testing::Ui::click(keyboardPanel().getFretboardToggle());
    EXPECT_EQ(processor.get(ParameterIds::keyFretMode), 2.0f);
    EXPECT_TRUE(keyboardPanel().getFretboard().isShowing());
    EXPECT_EQ(keyboardPanel().getHeight(), 144);

    // The Arrange page has its own track; the strip only comes back with the Suggest panel.
    processor.set(ParameterIds::mainTabs, 2);
    EXPECT_FALSE(strip().isVisible());
    processor.set(ParameterIds::suggestOpen, 1);
    EXPECT_TRUE(strip().isVisible());
}

TEST_F(JoinedEditors, ShowTheChosenSketchRowInTheMainTrackStrip)
{
    processor.set(ParameterIds::mainTabs, 1);
    auto& content = strip().getContent();
    const auto rows = processor->getCreateArrangementManager();
    ASSERT_NE(rows, nullptr);

    // Selection 0 means the main track, so sketch rows count from 1 here while getSketchTrack
    // counts from 0.
    for (int row = 1; row <= UI::Components::MainTrackContentComponent::numSketchRows; ++row)
    {
        processor.set(ParameterIds::sectionCTrackSelection, row);
        // Locking gives a shared pointer that keeps the sketch alive for the rest of this pass.
        const auto sketch = rows->getSketchTrack(row - 1).lock();
        ASSERT_NE(sketch, nullptr) << row;

        ASSERT_EQ(content.getShownIndex(), row);
        auto* lane = content.getShownLane();
        ASSERT_NE(lane, nullptr);
        // Comparing the track objects themselves shows that the lane is tied to this row; the
        // index alone could be right over a lane with another row's track.
        EXPECT_EQ(lane->getTrack(), sketch->getMasterTrack()) << row;
        EXPECT_TRUE(lane->isShowing()) << row;
        EXPECT_FALSE(content.getMainTrackView().isShowing()) << row;
    }

    processor.set(ParameterIds::sectionCTrackSelection, 0);
    EXPECT_EQ(content.getShownIndex(), 0);
    EXPECT_EQ(content.getShownLane(), &mainLane());
    EXPECT_TRUE(mainLane().isShowing());
}

TEST_F(JoinedEditors, ShowASketchRowsChordsThatWereThereBeforeTheStripWasMade)
{
    auto& sketch = *processor->getCreateArrangementManager()->getSketchTrack(2).lock();
    const auto context = Core::Sequencer::ActionContext::userEdit();
    const auto uid = sketch.createClip("Chord", true, context);
    sketch.getClip(uid)->getNoteSequence()->setChord(Testing::cMajor, context);
    // The clip is attached before the row is chosen, so no later change to the track announces it.
    // The lane has to make its cell from what the track already holds.
    sketch.getMasterTrack()->attachClip(uid, 0.0, bar, context);

    processor.set(ParameterIds::mainTabs, 1);
    // Selection 3 is the sketch track at index 2, as 0 stands for the main track.
    processor.set(ParameterIds::sectionCTrackSelection, 3);
    auto* lane = strip().getContent().getShownLane();
    ASSERT_NE(lane, nullptr);
    EXPECT_NE(lane->findCellForClip(sketch.getClip(uid)), nullptr);
}

TEST_F(JoinedEditors, DragChordsOutOfTheWindowAsAMidiFileFromTheirEarliestStart)
{
    processor.set(ParameterIds::mainTabs, 0);
    auto& main = *processor->getMainArrangement();
    const auto context = Core::Sequencer::ActionContext::userEdit();
    std::vector<Uid> chords;

    for (const auto& [keys, start] : { std::pair { Testing::cMajor, 2 * bar }, std::pair { Testing::gMajor, 4 * bar } })
    {
        const auto uid = main.createClip("Chord", true, context);
        main.getClip(uid)->getNoteSequence()->setChord(keys, context);
        main.getMasterTrack()->attachClip(uid, start, bar, context);
        chords.push_back(uid);
    }

    // Cells follow the arrangement through the message loop, so the new clips are given time to
    // appear before their cells are looked up.
    Testing::pumpPendingMessages();
    auto* third = cellOf(chords[0]);
    auto* fifth = cellOf(chords[1]);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fifth, nullptr);

    auto& selection = processor->getClipSelection();
    // Both chords are added within one gesture, which is then closed. Only the later chord's cell
    // is dragged below, and it is the selection that brings the other one along.
    selection.addItem(main.getClip(chords[0]), UI::Utility::SelectionGesture::continues);
    selection.addItem(main.getClip(chords[1]), UI::Utility::SelectionGesture::continues);
    selection.finishSelectionGesture();

    const auto written = MainEditorComponent::tempExportFolder().getChildFile(
        juce::String(AppConstants::FileNames::draggedMidi) + ".mid");
    // A file from an earlier drag would satisfy the check below, so it is removed to make sure
    // that this drag wrote the one found.
    written.deleteFile();

    // Up out of the strip into the header, where nothing takes the drop.
    const auto centre = fifth->getLocalBounds().getCentre();
    // Drag points are relative to the cell being dragged, so the place in the header is converted
    // from the layout's coordinates.
    const auto header = fifth->getLocalPoint(&layout, juce::Point<int>(700, 20));
    Testing::Ui::drag(*fifth, { centre, centre.translated(0, -20), header });

    ASSERT_TRUE(written.existsAsFile());
    juce::FileInputStream stream { written };
    juce::MidiFile midi;
    ASSERT_TRUE(midi.readFrom(stream));
    ASSERT_EQ(midi.getNumTracks(), 1);

    std::vector<double> onsets;
    for (const auto* event : *midi.getTrack(0))
        if (event->message.isNoteOn())
            onsets.push_back(event->message.getTimeStamp());

    // The chords start at 7680 and 15360. Although the later one was dragged, times count from the
    // earlier one, which gives 0 and 7680, three notes each.
    EXPECT_EQ(onsets, (std::vector<double> { 0.0, 0.0, 0.0, 7680.0, 7680.0, 7680.0 }));

    // The chords stay where they were, and once the drag image has gone the next drag writes afresh.
    EXPECT_EQ(main.getMasterTrack()->getClipStart(chords[1]), 4 * bar);
    const std::vector<UI::Layout::MidiDragExport::Entry> next { { main.getUid(), main.getMasterTrack()->getUid(),
                                                                  chords[0] } };
    // A new export is refused while the last drag is still winding down, so the call is tried
    // again on each turn of the wait until it succeeds.
    EXPECT_TRUE(Testing::pumpUntil([&] { return layout.prepareDragOutFile(next); }));
}

TEST_F(JoinedEditors, ShowWhereADraggedChordWouldLandInPlaceOfThePosition)
{
    processor.set(ParameterIds::mainTabs, 0);
    const auto uid = processor.addChords({ Testing::cMajor }).front();
    Testing::pumpPendingMessages();
    ASSERT_TRUE(Testing::pumpUntil([this] { return transportText() == "001.1"; }));

    auto& lane = mainLane();
    const auto clip = processor->getMainArrangement()->getClip(uid);
    auto* cell = cellOf(uid);
    ASSERT_NE(cell, nullptr);

    const UI::Utility::DraggedItemInfo info { clip, {}, 0.0f, false };
    // Points at the start of the fifth bar, tick 15360, halfway down the lane.
    const auto over = juce::Point<int>(strip().getContent().getMainTrackView().ticksToPixelsRounded(4 * bar),
                                       UI::Base::TrackComponent::laneHeight / 2);
    const juce::DragAndDropTarget::SourceDetails details { info.toVar(), cell, over };

    ASSERT_TRUE(lane.isInterestedInDragSource(details));
    lane.itemDragEnter(details);
    lane.itemDragMove(details);
    // The picture is thrown away; the lane is painted for the effect this has on it, as its
    // preview tick is read next.
    juce::ignoreUnused(Testing::snapshot(lane));
    ASSERT_TRUE(lane.getLastPreviewTick().has_value());

    // Taken from the lane's own preview and not from the pointer, so the text is held to where the
    // chord would land. Tick 15360 is 16 quarter notes, 16 / 4 + 1 is bar 5, and the text is
    // "005.1". The fixed "00" suits bars 1 to 9.
    const auto expected = *lane.getLastPreviewTick() / 960.0;
    const auto shown = "00" + juce::String(static_cast<int>(expected / 4.0) + 1) + ".1";
    EXPECT_TRUE(Testing::pumpUntil([this, shown] { return transportText() == shown; })) << transportText();

    lane.itemDragExit(details);
    EXPECT_TRUE(Testing::pumpUntil([this] { return transportText() == "001.1"; })) << transportText();
}

TEST(JoinedEditorWindows, ShowChordsKeyboardAndFretboardInsideTheWindowAtEveryScale)
{
    Testing::TestProcessor processor;
    const auto chords = processor.addChords({ Testing::cMajor, Testing::aMinor, Testing::cMajor, Testing::gMajor });
    processor.set(ParameterIds::mainTabs, 0);

    // The test owns the editor it gets here. Being declared after the processor, it is destroyed
    // before it, and the window made below goes before both.
    const std::unique_ptr<Plugin::PluginEditor> editor(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    ASSERT_NE(editor, nullptr);
    editor->setSize(1292, 855);
    Testing::TestWindow window(*editor);
    auto& layout = editor->getMainEditor();

    const struct
    {
        int mode;
        const char* name;
    } views[] { { 1, "keyboard" }, { 2, "fretboard" }, { 0, "collapsed" } };

    for (const auto& [mode, name] : views)
    {
        processor.set(ParameterIds::keyFretMode, mode);

        // 646 by 427 is half the full size, with 427.5 rounded down. The last entry keeps the full
        // size and doubles only the scale of the screenshot.
        for (const auto& [width, height, scale, suffix] :
             { std::tuple { 646, 427, 1.0f, "_half" }, std::tuple { 1292, 855, 1.0f, "" },
               std::tuple { 1292, 855, 2.0f, "" } })
        {
            editor->setSize(width, height);
            Testing::pumpPendingMessages();
            Testing::saveScreenshot(*editor, juce::String("editor_") + name + suffix, scale);

            auto* strip = dynamic_cast<MainTrackComponent*>(layout.getPage(Page::mainTrack));
            auto* keyboard = dynamic_cast<KeyboardComponent*>(layout.getPage(Page::keyboard));
            ASSERT_NE(strip, nullptr);
            ASSERT_NE(keyboard, nullptr);
            EXPECT_TRUE(strip->isShowing());
            EXPECT_TRUE(keyboard->isShowing());
            // The layout keeps its full height of 855 even when the editor is 427 high, so the
            // editor scales it as a whole. That is why the same 854 can be expected at each size.
            EXPECT_EQ(layout.getHeight(), 855);
            EXPECT_EQ(strip->getBottom(), keyboard->getY()) << name;
            EXPECT_EQ(keyboard->getBottom(), 854) << name;
            EXPECT_GE(strip->getY(), MainEditorComponent::headerHeight) << name;

            auto& lane = strip->getContent().getMainTrackView().getLane();
            for (const auto uid : chords)
            {
                auto* cell = lane.findCellForClip(processor->getMainArrangement()->getClip(uid));
                ASSERT_NE(cell, nullptr);
                // A cell's bounds are relative to its parent, so they are converted to the strip's
                // coordinates first. The whole cell has to fit inside, which also fails for one
                // cut off at an edge.
                EXPECT_TRUE(strip->getLocalBounds().contains(
                    strip->getLocalArea(cell->getParentComponent(), cell->getBounds())))
                    << name;
            }
        }
    }
}
} // namespace
