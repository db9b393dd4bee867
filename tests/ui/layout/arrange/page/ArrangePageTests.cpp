#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Scene.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/cells/ClipComponent.h"
#include "ui/components/combos/PopUpComboBox.h"
#include "ui/components/horizontal/HorizontalSlider.h"
#include "ui/layout/arrange/page/ArrangeComponent.h"
#include "ui/layout/arrange/page/EditorMixerWrapper.h"
#include "ui/layout/arrange/timeline/ArrangerTrackViewComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Testing::bar;
using Testing::beat;
using Uid = Core::Sequencer::Uid;
using Wrapper = ArrangeComponent::EditorMixerWrapper;

constexpr int pageWidth = 1292;
constexpr int pageHeight = 760;

/** The Arrange page as the editor makes it, loaded and shown in a window over a prepared processor. */
struct ArrangePageTest : testing::Test
{
    ArrangePageTest()
    {
        processor.set(ParameterIds::gridSize, 0);
        processor.set(ParameterIds::keyFretMode, 0);
        processor.set(ParameterIds::arrangeEditMode, 0);
    }

    ~ArrangePageTest() override
    {
        window.reset();
        page.reset();
        processor->getClipSelection().clearSelection(Utility::SelectionGesture::finished);
    }

    ArrangeComponent& open()
    {
        page = std::make_unique<ArrangeComponent>(*processor);
        page->load();
        page->setSize(pageWidth, pageHeight);
        window = std::make_unique<Testing::TestWindow>(*page);
        Testing::pumpPendingMessages();
        return *page;
    }

    Wrapper& area() const { return *page->getEditorMixer(); }
    ArrangerTrackViewComponent& arranger() const { return *page->getArranger(); }
    Core::Sequencer::Arrangement& main() const { return processor.arrangement(); }
    Utility::ClipSelection& clipSelection() const { return processor->getClipSelection(); }

    /** The cell that shows this clip in the arranger's lanes. */
    Components::ClipComponent* cellOf(Uid clipUid) const
    {
        std::function<Components::ClipComponent*(juce::Component&)> find = [&](juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* cell = dynamic_cast<Components::ClipComponent*>(child);
                    cell != nullptr && cell->getClip() != nullptr && cell->getClip()->getUid() == clipUid)
                    return cell;

                if (auto* found = find(*child))
                    return found;
            }

            return static_cast<Components::ClipComponent*>(nullptr);
        };

        return find(arranger());
    }

    void clickClip(Uid clipUid, juce::ModifierKeys modifiers = {})
    {
        auto* cell = cellOf(clipUid);
        ASSERT_NE(cell, nullptr);
        Testing::Ui::click(*cell, cell->getLocalBounds().getCentre(), modifiers);
        Testing::pumpPendingMessages();
    }

    void pressDelete() { Testing::Ui::press(*page, juce::KeyPress(juce::KeyPress::deleteKey)); }

    Testing::TestProcessor processor;
    std::unique_ptr<ArrangeComponent> page;
    std::unique_ptr<Testing::TestWindow> window;
};

TEST_F(ArrangePageTest, DeleteRemovesTheSelectedClipsAndTheirEmptyScenesInOneUndoStep)
{
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    const auto first = processor.addPhrase(keys, 0, bar, { { 0, 60, beat } });
    const auto second = processor.addPhrase(keys, bar, bar, { { 0, 64, beat } });
    const auto kept = processor.addPhrase(keys, 2 * bar, bar, { { 0, 67, beat } });
    open();

    clickClip(first);
    clickClip(second, juce::ModifierKeys::shiftModifier);
    ASSERT_EQ(clipSelection().size(), 2u);

    pressDelete();
    EXPECT_EQ(main().getClip(first), nullptr);
    EXPECT_EQ(main().getClip(second), nullptr);
    EXPECT_NE(main().getClip(kept), nullptr);
    EXPECT_TRUE(clipSelection().empty());
    EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "ArrangeComponent::deleteKeyPressed");

    processor->getUndoManager().undo();
    processor.settle();
    EXPECT_NE(main().getClip(first), nullptr);
    EXPECT_NE(main().getClip(second), nullptr);
}

TEST_F(ArrangePageTest, DeleteLeavesAClipOfAnotherArrangementAndTheMainClipOfTheSameUid)
{
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    const auto mainClip = processor.addPhrase(keys, 0, bar, { { 0, 60, beat } });

    // Another page's arrangement, whose clip counter runs on its own: its first clips share uids with the main one's.
    auto other = processor->getProject().createArrangement({ .name = "Other", .identifier = "other" }, {});
    std::shared_ptr<Core::Sequencer::Clip> foreign;

    for (Uid made = 0; made < mainClip;)
    {
        made = other->createClip("Other chord", false, {});
        foreign = other->getClip(made);
    }

    ASSERT_EQ(foreign->getUid(), mainClip);
    open();

    clipSelection().addItem(foreign, Utility::SelectionGesture::finished);
    pressDelete();

    EXPECT_NE(main().getClip(mainClip), nullptr);
    EXPECT_NE(other->getClip(mainClip), nullptr);
    EXPECT_TRUE(clipSelection().empty());
}

TEST_F(ArrangePageTest, DeleteWithoutClipsDeletesTheSelectedTrackButNeverTheMasterTrack)
{
    auto& keys = processor.addTrack({ .name = "Keys" });
    open();
    const auto tracksBefore = main().getTracks().size();

    pressDelete();
    EXPECT_EQ(main().getTracks().size(), tracksBefore);

    page->getTrackSelection().setSelectedItem(processor.master().shared_from_this());
    pressDelete();
    EXPECT_EQ(main().getTracks().size(), tracksBefore);

    page->getTrackSelection().setSelectedItem(keys.shared_from_this());
    EXPECT_EQ(processor.get(ParameterIds::arrangeSelectedTrack), static_cast<float>(keys.getUid()));
    const auto uid = keys.getUid();
    pressDelete();
    EXPECT_EQ(main().getTrack(uid), nullptr);
    EXPECT_EQ(page->getTrackSelection().getSelectedItem(), nullptr);
}

TEST_F(ArrangePageTest, TheToolTogglesExcludeEachOtherAndSetTheArrangersTool)
{
    open();
    const struct
    {
        juce::Button* clicked;
        bool scissors;
        bool mute;
        int tool;
    } steps[] {
        { page->getScissorsToggle(), true, false, 1 },
        { page->getMuteToggle(), false, true, 2 },
        { page->getScissorsToggle(), true, false, 1 },
        { page->getScissorsToggle(), false, false, 0 },
    };

    for (const auto& [clicked, scissors, mute, tool] : steps)
    {
        Testing::Ui::click(*clicked);
        EXPECT_EQ(page->getScissorsToggle()->getToggleState(), scissors);
        EXPECT_EQ(page->getMuteToggle()->getToggleState(), mute);
        EXPECT_EQ(arranger().getEditMode(), tool);
    }
}

TEST_F(ArrangePageTest, TheSplitFollowsItsStoredPlaceTheEdgeAndADoubleClick)
{
    for (const auto& [stored, top] : { std::pair { 0.0, 272 }, std::pair { 400.0, 400 } })
    {
        processor.set(ParameterIds::arrangeEditorMixerY, stored);
        open();
        EXPECT_EQ(area().getY(), top) << stored;
        EXPECT_EQ(arranger().getBottom(), top) << stored;
    }

    // Dragging the edge up 100 px grows the area, the timeline follows while the mouse moves, the release stores it.
    Testing::Ui::drag(*page, juce::Point { 200, 405 }, juce::Point { 200, 305 });
    EXPECT_EQ(area().getY(), 300);
    EXPECT_EQ(arranger().getBottom(), 300);
    EXPECT_EQ(processor.get(ParameterIds::arrangeEditorMixerY), 300.0f);

    // It cannot grow past 707 px, nor past 611 px with the keyboard open.
    for (const auto& [keyboard, tallest] : { std::pair { 0, 707 }, std::pair { 1, 611 } })
    {
        processor.set(ParameterIds::keyFretMode, keyboard);
        Testing::pumpPendingMessages();
        Testing::Ui::drag(*page, juce::Point { 200, area().getY() + 5 }, juce::Point { 200, 0 });
        EXPECT_EQ(area().getHeight(), tallest) << keyboard;
    }

    Testing::Ui::doubleClick(area().getPianoRoll(), juce::Point { 400, 100 });
    EXPECT_EQ(area().getY(), 272);
    EXPECT_EQ(processor.get(ParameterIds::arrangeEditorMixerY), 272.0f);
}

TEST_F(ArrangePageTest, AClickedClipShowsItsNotesInTheEditorAndExcludesASelectedScene)
{
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    const auto phrase = processor.addPhrase(keys, bar, bar, { { 0, 60, beat }, { beat, 64, beat } });
    open();
    page->getTrackSelection().setSelectedItem(keys.shared_from_this());
    EXPECT_EQ(area().getTitleLabel().getText(), "User Track");

    clickClip(phrase);
    area().getPianoRoll().flushUpdate();

    const auto grids = area().getPianoRoll().getClipsContent().getVisibleGrids();
    ASSERT_EQ(grids.size(), 1u);
    std::vector<int> shownKeys;

    for (const auto& cell : grids.front()->getVisibleCells())
        shownKeys.push_back(cell->getNote().key);

    EXPECT_THAT(shownKeys, testing::UnorderedElementsAre(60, 64));
    EXPECT_EQ(area().getTitleLabel().getText(), "User Track");

    // A scene chosen empties the clip selection, and a clip chosen then empties the scene selection.
    const auto scene = main().getScene(main().createScene(0, 2 * bar, "Verse", {}));
    page->getSceneSelection().addItem(scene, Utility::SelectionGesture::finished);
    EXPECT_TRUE(clipSelection().empty());
    clickClip(phrase);
    EXPECT_TRUE(page->getSceneSelection().empty());
    EXPECT_EQ(clipSelection().size(), 1u);
    page->getSceneSelection().clearSelection(Utility::SelectionGesture::finished);
}

TEST_F(ArrangePageTest, TwoChordClipsAreTitledChordsAndAnEmptyEditorHidesItsToolsInMixerMode)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    open();
    clickClip(chords[0]);
    clickClip(chords[1], juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(area().getTitleLabel().getText(), "Chords");

    processor.set(ParameterIds::arrangeEditMode, 1);
    Testing::pumpPendingMessages();
    EXPECT_FALSE(area().getToolToggle(NoteTool::select).isVisible());
    EXPECT_TRUE(area().getNotePreviewToggle().isVisible());

    processor.set(ParameterIds::arrangeEditMode, 0);
    Testing::pumpPendingMessages();
    Testing::Ui::click(area().getToolToggle(NoteTool::draw));
    EXPECT_EQ(area().getPianoRoll().getClipsContent().getEditMode(), static_cast<int>(NoteTool::draw));
}

TEST_F(ArrangePageTest, SeveralClipsShareTheHumanizeControlsOfTheFirstClipThatHasThem)
{
    // The chord comes first and has no humanize of its own; the phrase's detached clip has one.
    const auto chord = processor.addChords({ Testing::cMajor }).front();
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    const auto phrase = processor.addPhrase(keys, 0, bar, { { 0, 60, beat } });
    ASSERT_LT(chord, phrase);
    ASSERT_FALSE(main().getClip(chord)->getNoteSequence()->hasTransformOfType(
        Core::Sequencer::TransformType::humanize, Core::Sequencer::TransformScope::nonGlobal));
    open();

    clickClip(chord);
    clickClip(phrase, juce::ModifierKeys::shiftModifier);
    ASSERT_EQ(clipSelection().size(), 2u);

    auto* mode = area().getHumanizeModeCombo();
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->isVisible());
    EXPECT_NE(area().getVelocitySlider(), nullptr);

    // Choosing "Swing" reaches the phrase's humanize and shows the resolution and depth.
    const auto menu = mode->createMenu();
    int swingId = 0;

    for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
        if (items.getItem().text == "Swing")
            swingId = items.getItem().itemID;

    ASSERT_NE(swingId, 0);
    Testing::Ui::click(*mode);
    ASSERT_TRUE(Testing::Ui::pickMenuItem(menu, swingId));
    Testing::pumpPendingMessages();

    const auto humanize = main().getClip(phrase)->getNoteSequence()->getTransformOfType(
        Core::Sequencer::TransformType::humanize, Core::Sequencer::TransformScope::nonGlobal);
    EXPECT_EQ(std::dynamic_pointer_cast<Core::Sequencer::Humanize::Transform>(humanize.lock())->getMode(),
              Core::Sequencer::Humanize::Mode::swing);
    ASSERT_NE(area().getResolutionCombo(), nullptr);
    EXPECT_TRUE(area().getResolutionCombo()->isVisible());

    Testing::saveScreenshot(*page, "arrange_page_two_clips");
    Testing::saveScreenshot(*page, "arrange_page_two_clips@2", 2.0f);
}

TEST_F(ArrangePageTest, TheNoteVelocitySliderMovesTheSelectedNotesFromTheirVelocitiesInOneStep)
{
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    const auto phrase = processor.addPhrase(keys, 0, bar,
                                            { { .start = 0, .key = 60, .length = beat, .velocity = 100 },
                                              { .start = beat, .key = 64, .length = beat, .velocity = 120 } });
    open();
    clickClip(phrase);
    area().getPianoRoll().flushUpdate();

    auto& grid = *area().getPianoRoll().getClipsContent().getVisibleGrids().front();
    for (const auto& cell : grid.getVisibleCells())
        area().getNoteSelection().addItem(cell, Utility::SelectionGesture::finished);

    auto* slider = area().getVelocitySlider();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(area().isNoteVelocitySlider());

    // A drag to the right end of the slider, which lies past +20; then back to +20 before the release.
    const auto plus20 = juce::roundToInt(slider->getPositionOfValue(20.0));
    Testing::Ui::drag(*slider, std::vector<juce::Point<int>> {
                                   { slider->getWidth() / 2, 7 }, { slider->getWidth() - 1, 7 }, { plus20, 7 } });

    std::vector<int> velocities;
    for (const auto& note : main().getClip(phrase)->getNoteSequence()->getNotes())
        velocities.push_back(note->velocity);

    const auto change = juce::roundToInt(slider->getValue());
    ASSERT_GE(change, 7);
    EXPECT_THAT(velocities, testing::UnorderedElementsAre(100 + change, 127));
    EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "EditorMixerWrapper::sliderDragStarted");
}
} // namespace
} // namespace Orvanta::UI::Layout
