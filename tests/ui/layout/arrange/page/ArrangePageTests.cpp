/*
 * Exercises the whole Arrange page over a prepared processor: deleting, undo, the tools, the
 * movable split, and the way clip, track, scene and note selections drive the editor area and its
 * sidebar. A test usually fills the project first, calls open() and then clicks or writes to the
 * shared clip selection. That selection belongs to the processor and outlives a page, so some
 * tests set it before a page exists. Several tests count gestures, refreshes or parameter writes,
 * because the cost of a large selection depends on how often the views react. Updates can be
 * deferred, so messages are pumped, or the roll flushed, before results are read.
 */
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Scene.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/cells/ClipComponent.h"
#include "ui/components/combos/PopUpComboBox.h"
#include "ui/components/horizontal/HorizontalSlider.h"
#include "ui/components/sliders/SmallTextSlider.h"
#include "ui/layout/arrange/mixer/EditorMixerComponent.h"
#include "ui/layout/arrange/page/ArrangeComponent.h"
#include "ui/layout/arrange/page/EditorMixerWrapper.h"
#include "ui/layout/arrange/sidebar/ArrangeSidebar.h"
#include "ui/layout/arrange/timeline/ArrangerTrackViewComponent.h"
#include "ui/layout/arrange/timeline/TrackHeader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <typeinfo>

namespace Orvanta::UI::Layout
{
namespace
{
using Testing::bar;
using Testing::beat;
using Uid = Core::Sequencer::Uid;
using Wrapper = ArrangeComponent::EditorMixerWrapper;
using TrackPtr = std::shared_ptr<Core::Sequencer::Track>;

constexpr int pageWidth = 1292;
constexpr int pageHeight = 760;

/** The Arrange page as the editor makes it, loaded and shown in a window over a prepared processor. */
struct ArrangePageTest : testing::Test
{
    // These are set before a page is made, so every page opens from the same state: keyboard
    // closed and the piano roll, not the mixer, in the lower area.
    ArrangePageTest()
    {
        processor.set(ParameterIds::gridSize, 0);
        processor.set(ParameterIds::keyFretMode, 0);
        processor.set(ParameterIds::arrangeEditMode, 0);
    }

    // The window lets go of the page before the page is destroyed, and the selection is emptied
    // last, when no view is left to react to it. The selection is the processor's, so it would
    // otherwise keep its clips until the processor itself goes.
    ~ArrangePageTest() override
    {
        window.reset();
        page.reset();
        processor->getClipSelection().clearSelection(Utility::SelectionGesture::finished);
    }

    // The page is loaded and sized before it gets a window, and pending messages are handled so
    // that deferred layout has run when it is returned. A second call constructs the new page
    // before the old one is released. Tests that must have no page alive in between call close()
    // or reset both pointers first.
    ArrangeComponent& open()
    {
        page = std::make_unique<ArrangeComponent>(*processor);
        page->load();
        page->setSize(pageWidth, pageHeight);
        window = std::make_unique<Testing::TestWindow>(*page);
        Testing::pumpPendingMessages();
        return *page;
    }

    /** Before another page is opened over the same processor. */
    void close()
    {
        window.reset();
        page.reset();
    }

    // Valid only after open(), like the other accessors that go through the page.
    Wrapper& area() const { return *page->getEditorMixer(); }

    Uid selectedTrackUid() const
    {
        const auto& track = page->getTrackSelection().getSelectedItem();
        return track != nullptr ? track->getUid() : Core::Sequencer::noUid;
    }

    /** What the sidebar shows, a row each: its caption, or the kind of control or separator it is. */
    std::vector<std::string> sidebarRows() const
    {
        // Rows are plain strings so that the sidebars of two different pages can be compared with
        // ==, although their components are different objects. A separator is recognised first,
        // then a label's text. Anything else is named by its dynamic type through typeid.
        std::vector<std::string> rows;

        for (const auto& [component, label, isSeparator] : area().getEditorMixer().getSidebar().getItems())
        {
            const auto* caption = label.has_value() ? dynamic_cast<const juce::Label*>(label->get()) : nullptr;
            const auto& control = *component;
            rows.push_back(isSeparator          ? std::string("separator")
                           : caption != nullptr ? caption->getText().toStdString()
                                                : std::string(typeid(control).name()));
        }

        return rows;
    }

    ArrangerTrackViewComponent& arranger() const { return *page->getArranger(); }
    Core::Sequencer::Arrangement& main() const { return processor.arrangement(); }
    Utility::ClipSelection& clipSelection() const { return processor->getClipSelection(); }

    /** The cell that shows this clip in the arranger's lanes. */
    Components::ClipComponent* cellOf(Uid clipUid) const
    {
        // A depth-first search through the child components. It is a std::function because it
        // calls itself. Cells without a clip are skipped, and the result is null if no cell for
        // the clip exists at the moment, for example before the page has been laid out. Uids are
        // compared alone, which is enough here because the arranger's lanes show the main
        // arrangement.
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

    // A failed ASSERT leaves only this helper, so the calling test runs on. That is why tests
    // check the size of the selection afterwards where it matters.
    void clickClip(Uid clipUid, juce::ModifierKeys modifiers = {})
    {
        auto* cell = cellOf(clipUid);
        ASSERT_NE(cell, nullptr);
        Testing::Ui::click(*cell, cell->getLocalBounds().getCentre(), modifiers);
        Testing::pumpPendingMessages();
    }

    void pressDelete() { Testing::Ui::press(*page, juce::KeyPress(juce::KeyPress::deleteKey)); }

    /** Six chords a bar each on the main track, added as one step and selected as one gesture. */
    std::vector<Uid> addSelectedChords()
    {
        std::vector<Uid> chords;

        {
            // The transaction ends with the inner block, before anything is selected, so one undo
            // takes back exactly the six chords.
            const Core::Sequencer::UndoManager::ScopedTransaction paste(processor->getUndoManager(), "Paste");

            for (int index = 0; index < 6; ++index)
                chords.push_back(processor.addChord(Testing::cMajor, index * bar, bar));
        }

        // Each clip joins with a gesture that continues, and the single call below ends it.
        // Observers therefore hear one end of gesture for six clips.
        for (const auto uid : chords)
            clipSelection().addItem(main().getClip(uid), Utility::SelectionGesture::continues);

        clipSelection().finishSelectionGesture();
        Testing::pumpPendingMessages();
        return chords;
    }

    /** Chooses an entry of a combo's menu by its text, as a click and a pick in the menu would. */
    static void choose(Components::PopUpComboBox& combo, const juce::String& text)
    {
        // The menu is built once to look up the entry's id by its text. Zero means that no entry
        // matched, because JUCE reserves that id for a menu closed without a choice. The click
        // then goes through the combo as a user's would before the id is picked.
        const auto menu = combo.createMenu();
        int id = 0;

        for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
            if (items.getItem().text == text)
                id = items.getItem().itemID;

        ASSERT_NE(id, 0) << text;
        Testing::Ui::click(combo);
        ASSERT_TRUE(Testing::Ui::pickMenuItem(menu, id));
        Testing::pumpPendingMessages();
    }

    /** Puts every note cell that the piano roll shows into the note selection. */
    void selectShownNotes()
    {
        // The roll updates later than the selection that changes it, so its pending update is
        // applied before the visible grids are read.
        area().getPianoRoll().flushUpdate();

        for (auto* grid : area().getPianoRoll().getClipsContent().getVisibleGrids())
            for (const auto& cell : grid->getVisibleCells())
                area().getNoteSelection().addItem(cell, Utility::SelectionGesture::finished);
    }

    // The clip must have a note sequence with a humanize of its own: the transform is reached
    // through a weak pointer and a cast whose results are used without a check.
    Core::Sequencer::Humanize::Mode humanizeModeOf(Uid clip) const
    {
        const auto humanize = main().getClip(clip)->getNoteSequence()->getTransformOfType(
            Core::Sequencer::TransformType::humanize, Core::Sequencer::TransformScope::nonGlobal);
        return std::dynamic_pointer_cast<Core::Sequencer::Humanize::Transform>(humanize.lock())->getMode();
    }

    // The page and window refer to the processor, so it is declared first and destroyed last.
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
    // Shift adds the clip to the selection, where a plain click would replace the first one.
    clickClip(second, juce::ModifierKeys::shiftModifier);
    ASSERT_EQ(clipSelection().size(), 2u);

    pressDelete();
    EXPECT_EQ(main().getClip(first), nullptr);
    EXPECT_EQ(main().getClip(second), nullptr);
    EXPECT_NE(main().getClip(kept), nullptr);
    EXPECT_TRUE(clipSelection().empty());
    // The description names the handler that opened the transaction. One undo must then bring both
    // clips back, which shows that the two deletions share a step.
    EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "ArrangeComponent::deleteKeyPressed");

    processor->getUndoManager().undo();
    processor.settle();
    EXPECT_NE(main().getClip(first), nullptr);
    EXPECT_NE(main().getClip(second), nullptr);
}

/** What the views of the clip selection hear: each clip that leaves, and each end of a gesture. */
struct HeardSelection final : Utility::ClipSelection::Observer
{
    // Called for clips that join as well as for clips that leave, and only those that leave are
    // counted.
    void onSelectedItemsChanged(const std::shared_ptr<Core::Sequencer::Clip>&, bool selected) override
    {
        left += selected ? 0 : 1;
    }

    void selectionGestureFinished() override { ++gestures; }

    int left = 0;
    int gestures = 0;
};

TEST_F(ArrangePageTest, DeletingSelectedClipsEndsTheSelectionGestureOnceHoweverManyGo)
{
    // The sidebar and the editor area rebuild over all the selected clips at the end of each gesture: one for each
    // chord that the Delete key or "Clear Track" took from a selection froze a long main track for a minute. A clip
    // deleted outside an edit still leaves the selection as a gesture of its own.
    const struct
    {
        const char* name;
        std::function<void(ArrangePageTest&)> remove;
    } cases[] {
        { "Delete", [](ArrangePageTest& test) { test.pressDelete(); } },
        { "Clear Track", [](ArrangePageTest& test) { TrackHeader::clearMainTrack(*test.processor); } },
    };

    open();

    for (const auto& [name, remove] : cases)
    {
        auto chords = addSelectedChords();
        HeardSelection heard;
        // Observation starts after the chords are selected, so the counts begin at zero with six
        // clips in the selection. The observer is declared before the scope that registers it, and
        // therefore outlives the registration.
        const Core::Sequencer::ScopedObserver<HeardSelection, Utility::ClipSelection> observation(heard,
                                                                                                  clipSelection());
        // One chord is deleted directly first, which gives one clip gone and one gesture. The case
        // then removes the other five together, so the totals must be 1 + 5 = 6 clips and 1 + 1 =
        // 2 gestures. If each clip ended a gesture of its own, the second total would be 6.
        main().deleteClip(chords.back(), Core::Sequencer::ActionContext::userEdit());
        chords.pop_back();
        EXPECT_EQ(heard.left, 1) << name;
        EXPECT_EQ(heard.gestures, 1) << name;

        remove(*this);
        Testing::pumpPendingMessages();

        for (const auto uid : chords)
            EXPECT_EQ(main().getClip(uid), nullptr) << name;

        EXPECT_TRUE(clipSelection().empty()) << name;
        EXPECT_EQ(heard.left, 6) << name;
        EXPECT_EQ(heard.gestures, 2) << name;
    }
}

TEST_F(ArrangePageTest, UndoingTheAddOfSelectedChordsLetsThemGoAsOneGestureWhenTheUndoEnds)
{
    // An undo deletes the clips it added and ends no selection gesture of its own: the sidebar lets go of them as the
    // undo ends, once for all of them.
    open();
    const auto chords = addSelectedChords();
    // The sidebar has to show something at first, or finding it empty after the undo would prove
    // nothing.
    ASSERT_THAT(sidebarRows(), testing::Not(testing::IsEmpty()));

    HeardSelection heard;
    const Core::Sequencer::ScopedObserver<HeardSelection, Utility::ClipSelection> observation(heard, clipSelection());
    ASSERT_TRUE(processor->getUndoManager().undo());

    for (const auto uid : chords)
        EXPECT_EQ(main().getClip(uid), nullptr);

    EXPECT_TRUE(clipSelection().empty());
    // All six chords leave, but the views are told of one finished gesture.
    EXPECT_EQ(heard.left, 6);
    EXPECT_EQ(heard.gestures, 1);
    EXPECT_THAT(sidebarRows(), testing::IsEmpty());
}

TEST_F(ArrangePageTest, DeleteLeavesAClipOfAnotherArrangementAndTheMainClipOfTheSameUid)
{
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    const auto mainClip = processor.addPhrase(keys, 0, bar, { { 0, 60, beat } });

    // Another page's arrangement, whose clip counter runs on its own: its first clips share uids with the main one's.
    auto other = processor->getProject().createArrangement({ .name = "Other", .identifier = "other" }, {});
    std::shared_ptr<Core::Sequencer::Clip> foreign;

    // Clips are made until the counter of the other arrangement reaches the main clip's uid. If
    // that uid is 3, the loop makes 1, 2 and 3 and keeps the last one. The assertion below stops
    // the test if the counter stepped over the value.
    for (Uid made = 0; made < mainClip;)
    {
        made = other->createClip("Other chord", false, {});
        foreign = other->getClip(made);
    }

    ASSERT_EQ(foreign->getUid(), mainClip);
    open();

    // The selected clip is foreign but has the uid of a main clip. A delete that looked the uid up
    // in the main arrangement without comparing the clips would remove the wrong one. The key
    // still empties the selection.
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

    // The key is pressed three times with the clip selection empty: with no track selected, with
    // the master track and with an ordinary one. Only the last press may change the number of
    // tracks.
    pressDelete();
    EXPECT_EQ(main().getTracks().size(), tracksBefore);

    page->getTrackSelection().setSelectedItem(processor.master().shared_from_this());
    pressDelete();
    EXPECT_EQ(main().getTracks().size(), tracksBefore);

    page->getTrackSelection().setSelectedItem(keys.shared_from_this());
    // Selecting a track also writes its uid to a parameter, which is stored as a float, hence the
    // cast.
    EXPECT_EQ(processor.get(ParameterIds::arrangeSelectedTrack), static_cast<float>(keys.getUid()));
    // The uid is copied first, because the reference to the track must not be used once the track
    // is deleted.
    const auto uid = keys.getUid();
    pressDelete();
    EXPECT_EQ(main().getTrack(uid), nullptr);
    EXPECT_EQ(page->getTrackSelection().getSelectedItem(), nullptr);
}

TEST_F(ArrangePageTest, TheToolTogglesExcludeEachOtherAndSetTheArrangersTool)
{
    open();
    // Tool 0 is neither of the two, 1 the scissors and 2 the mute tool. Clicking mute while
    // scissors is on has to switch scissors off, and clicking scissors when it is already on
    // returns to 0, as the last step does.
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
    // A stored 0 means that no place has been kept, so the default of 286 applies. A stored 400 is
    // used as it stands. The arranger's bottom must equal the area's top, with no gap or overlap
    // between them.
    for (const auto& [stored, top] : { std::pair { 0.0, 286 }, std::pair { 400.0, 400 } })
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

    // The double-click restores the default and stores it as 286, not as the 0 that stands for an
    // unset place.
    Testing::Ui::doubleClick(area().getPianoRoll(), juce::Point { 400, 100 });
    EXPECT_EQ(area().getY(), 286);
    EXPECT_EQ(processor.get(ParameterIds::arrangeEditorMixerY), 286.0f);
}

TEST_F(ArrangePageTest, ASessionSavedWithTheFormerDefaultSplitOpensAtTodaysAndAnyOtherWhereItWasLeft)
{
    // Sessions and presets saved before the default split moved down hold 272, which cuts the second motion track.
    for (const auto& [saved, top] : { std::pair { 272.0f, 286 }, std::pair { 300.0f, 300 }, std::pair { 0.0f, 286 } })
    {
        // A page open during a restore belongs to an editor, which unloads it first; this one has none.
        window.reset();
        page.reset();
        // The value is saved and then overwritten with 400 before the restore, so the place found
        // afterwards must come from the saved state. The value 272 is replaced even if somebody
        // once dragged the split exactly there, while 300 is kept.
        processor.set(ParameterIds::arrangeEditorMixerY, saved);
        const auto state = processor.save();
        processor.set(ParameterIds::arrangeEditorMixerY, 400.0f);
        processor.restore(state);

        open();
        EXPECT_EQ(area().getY(), top) << saved;
    }
}

TEST_F(ArrangePageTest, TwoMotionTracksShowWholeAtTheDefaultSizeAndTheScrollbarLiesBelowTheirNotes)
{
    // An arpeggio and a bass line under the chords, each with notes down to the bottom of its lane.
    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor, Testing::cMajor });
    for (const auto* name : { "Arpeggio", "Bass Follow" })
    {
        auto& track = processor.addTrack({ .name = name, .detached = true });
        // The last note, key 36, is the lowest and fills the second half of the phrase, so there
        // is something at the bottom of the lane that a short view or a scrollbar would cover.
        processor.addPhrase(track, 0, 4 * bar, { { 0, 48, bar }, { bar, 72, bar }, { 2 * bar, 36, 2 * bar } });
    }
    open();

    auto& lanes = arranger().getSlaveViewport();
    auto& headers = arranger().getSlaveHeaderViewport();
    ASSERT_EQ(arranger().getSlaveHeaders().getNumHeaders(), 2);

    for (int index = 0; index < 2; ++index)
    {
        auto& header = *arranger().getSlaveHeaders().getHeader(index);
        // Each button's bounds are converted to the header viewport and must lie completely inside
        // it, so a button cut off by a single pixel fails.
        for (auto* button : { &header.getSoloToggle(), &header.getMuteToggle() })
            EXPECT_TRUE(headers.getLocalBounds().contains(headers.getLocalArea(button, button->getLocalBounds())))
                << "track " << index + 1 << ", " << (button == &header.getSoloToggle() ? "S" : "M") << " at "
                << headers.getLocalArea(button, button->getLocalBounds()).toString() << " in a view "
                << headers.getHeight() << " high";

        const auto& lane = *arranger().getSlaveLanes().getLane(index);
        // The lane's bottom is measured from the scrolled top of the view, so the check holds for
        // the current scroll position as well.
        EXPECT_LE(lane.getBottom() - lanes.getViewPositionY(), lanes.getViewHeight()) << "track " << index + 1;
    }

    // The bar shows while the pointer is over the lanes, and below the last lane's notes.
    Testing::Ui::moveTo(lanes, { 300, 40 });
    const auto& horizontalBar = lanes.getCustomHorizontalBar();
    ASSERT_TRUE(horizontalBar.isVisible());
    auto& lastLane = *arranger().getSlaveLanes().getLane(1);
    std::vector<Components::ClipComponent*> cells;
    // Collects the clip cells of a lane at any depth. It does not look inside a cell once it has
    // found one.
    std::function<void(juce::Component&)> collect = [&](juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* cell = dynamic_cast<Components::ClipComponent*>(child))
                cells.push_back(cell);
            else
                collect(*child);
        }
    };
    collect(lastLane);

    ASSERT_FALSE(cells.empty());
    // A cell may touch the top of the scrollbar but not reach under it. Both positions are taken
    // in the viewport's coordinates.
    for (auto* cell : cells)
        EXPECT_LE(lanes.getLocalArea(cell, cell->getLocalBounds()).getBottom(), horizontalBar.getY());

    Testing::saveScreenshot(*page, "arrange-two-motion-tracks");
}

TEST_F(ArrangePageTest, AClickedClipShowsItsNotesInTheEditorAndExcludesASelectedScene)
{
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    const auto phrase = processor.addPhrase(keys, bar, bar, { { 0, 60, beat }, { beat, 64, beat } });
    open();
    page->getTrackSelection().setSelectedItem(keys.shared_from_this());
    EXPECT_EQ(area().getTitleLabel().getText(), "User Track");

    clickClip(phrase);
    // The click changes the clip selection, and the roll rebuilds its grids later. Without the
    // flush the grids could still be those from before the click.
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
    // The two selections exclude each other in both directions: the scene empties the clips, and
    // the click on the phrase then empties the scenes.
    page->getSceneSelection().addItem(scene, Utility::SelectionGesture::finished);
    EXPECT_TRUE(clipSelection().empty());
    clickClip(phrase);
    EXPECT_TRUE(page->getSceneSelection().empty());
    EXPECT_EQ(clipSelection().size(), 1u);
    page->getSceneSelection().clearSelection(Utility::SelectionGesture::finished);
}

TEST_F(ArrangePageTest, APageMadeWhileAClipIsSelectedOpensOnItWithItsControlsAndItsTrack)
{
    // The page is made when it is first shown, as after a click on a chord of the main track strip near the end of a
    // long song: it opens as a choice of the clip with the page shown would leave it.
    const auto chords = processor.addChords(std::vector(std::size_t { 256 }, Testing::cMajor));
    // Of 256 chords this is index 252, far enough to the right that the roll has to scroll to show
    // it. A page that opened at the start of the song would fail the check of the view.
    const auto chosen = chords[chords.size() - 4];
    auto& keys = processor.addTrack({ .name = "Keys" });
    auto& bass = processor.addTrack({ .name = "Bass" });
    const auto follower = processor.addFollower(keys, 8 * bar, bar);

    // The inspector of the follower when it is clicked with the page shown.
    open();
    // This run records what the sidebar shows when the clip is chosen with the page open. The last
    // part of the test opens a page with the same clip already selected and expects the same rows.
    clipSelection().addItem(main().getClip(follower), Utility::SelectionGesture::finished);
    Testing::pumpPendingMessages();
    const auto rowsOfTheFollower = sidebarRows();
    ASSERT_THAT(rowsOfTheFollower, testing::Not(testing::IsEmpty()));
    EXPECT_EQ(selectedTrackUid(), keys.getUid());
    close();

    // The track the page had selected when it was last shown gives way to the chosen clip's, as the live input does.
    processor.set(ParameterIds::arrangeSelectedTrack, static_cast<double>(bass.getUid()));
    clipSelection().clearSelection(Utility::SelectionGesture::finished);
    clipSelection().addItem(main().getClip(chosen), Utility::SelectionGesture::finished);
    open();

    auto& roll = area().getPianoRoll();
    const auto grids = roll.getClipsContent().getVisibleGrids();
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids.front()->getClip()->getUid(), chosen);
    const auto view = roll.getGridViewport().getViewArea();
    // Horizontally the view must begin exactly at the clip. Vertically it is enough that the full
    // extent of its notes is inside the view.
    EXPECT_EQ(view.getX(), grids.front()->getX());
    EXPECT_TRUE(juce::Range(view.getY(), view.getBottom()).contains(grids.front()->getShownNotesExtent()));
    EXPECT_EQ(area().getTitleLabel().getText(), "Chord");
    ASSERT_NE(area().getVelocitySlider(), nullptr);
    EXPECT_TRUE(area().getVelocitySlider()->isVisible());
    EXPECT_EQ(selectedTrackUid(), processor.master().getUid());
    // A chord on the master track leaves the live input without a track, whereas the follower
    // below routes it to Keys.
    EXPECT_EQ(processor->getLiveInputRouting().trackUid, Core::Sequencer::noUid);
    close();

    processor.set(ParameterIds::arrangeSelectedTrack, static_cast<double>(bass.getUid()));
    clipSelection().clearSelection(Utility::SelectionGesture::finished);
    clipSelection().addItem(main().getClip(follower), Utility::SelectionGesture::finished);
    open();

    EXPECT_EQ(sidebarRows(), rowsOfTheFollower);
    const auto& sidebar = area().getEditorMixer().getSidebar();
    // The sidebar must already have its full preferred height. Otherwise its rows would exist but
    // be cut off in a page that opens on a selection.
    EXPECT_EQ(sidebar.getHeight(), sidebar.getPreferredHeight());
    EXPECT_EQ(area().getTitleLabel().getText(), "Chord Follow");
    EXPECT_EQ(selectedTrackUid(), keys.getUid());
    EXPECT_EQ(processor.get(ParameterIds::arrangeSelectedTrack), static_cast<float>(keys.getUid()));
    EXPECT_EQ(processor->getLiveInputRouting().trackUid, keys.getUid());
    Testing::saveScreenshot(*page, "arrange_page_made_with_a_follower_selected");
}

TEST_F(ArrangePageTest, APageMadeWhileOnlyABrowsedChordIsSelectedTakesNothingOfIt)
{
    auto& bass = processor.addTrack({ .name = "Bass" });
    processor.set(ParameterIds::arrangeSelectedTrack, static_cast<double>(bass.getUid()));
    auto& browsed = *processor->getChordSetArrangement();
    // The clip belongs to the chord set's arrangement, not the main one. The page has to open as
    // if nothing were selected: no refresh, no title, no rows, and Bass still selected from the
    // stored parameter.
    clipSelection().addItem(browsed.getClip(browsed.createClip("Browsed chord", true, {})),
                            Utility::SelectionGesture::finished);
    open();

    EXPECT_EQ(area().getNumSelectionRefreshes(), 0);
    EXPECT_EQ(area().getTitleLabel().getText(), "");
    EXPECT_THAT(sidebarRows(), testing::IsEmpty());
    EXPECT_EQ(selectedTrackUid(), bass.getUid());
    EXPECT_EQ(processor->getLiveInputRouting().trackUid, bass.getUid());
}

TEST_F(ArrangePageTest, TwoChordClipsAreTitledChordsAndAnEmptyEditorHidesItsToolsInMixerMode)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    open();
    clickClip(chords[0]);
    clickClip(chords[1], juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(area().getTitleLabel().getText(), "Chords");

    // Mode 1 shows the mixer, where the note tools have no use, yet the note preview toggle must
    // stay.
    processor.set(ParameterIds::arrangeEditMode, 1);
    Testing::pumpPendingMessages();
    EXPECT_FALSE(area().getToolToggle(NoteTool::select).isVisible());
    EXPECT_TRUE(area().getNotePreviewToggle().isVisible());

    // Messages are pumped after the return to the roll so that the tool toggle is visible again
    // before it is clicked.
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
    // The order matters: the chord has the lower uid and no humanize. Controls made from the first
    // clip alone would lack the mode combo, so a combo here shows that the second clip was asked
    // as well.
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
    choose(*mode, "Swing");
    // The choice has to arrive at the clip's own transform and not just change the text of the
    // combo.
    EXPECT_EQ(humanizeModeOf(phrase), Core::Sequencer::Humanize::Mode::swing);
    ASSERT_NE(area().getResolutionCombo(), nullptr);
    EXPECT_TRUE(area().getResolutionCombo()->isVisible());

    Testing::saveScreenshot(*page, "arrange_page_two_clips");
    Testing::saveScreenshot(*page, "arrange_page_two_clips", 2.0f);
}

TEST_F(ArrangePageTest, TheHumanizeGroupFollowsTheClipsModeAlsoAfterAnUndo)
{
    using Core::Sequencer::Humanize::Mode;
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    const auto first = processor.addPhrase(keys, 0, bar, { { 0, 60, beat } });
    const auto second = processor.addPhrase(keys, bar, bar, { { 0, 64, beat } });
    const auto before = humanizeModeOf(first);
    ASSERT_EQ(before, Mode::off);
    open();

    // Both controls are fetched anew at each call and may be null, because the area can make its
    // controls again when the selection or the mode changes.
    const auto shown = [this]
    {
        auto* resolution = area().getResolutionCombo();
        auto* depth = area().getDepthSlider();
        return resolution != nullptr && resolution->isVisible() && depth != nullptr && depth->isVisible();
    };

    // Runs once for a single clip and once for two. The undo at the end of the first round sets
    // the mode back to off, so the second starts from the same state.
    for (const auto& clips : { std::vector { first }, std::vector { first, second } })
    {
        SCOPED_TRACE(clips.size());
        clipSelection().clearSelection(Utility::SelectionGesture::finished);
        // Shift on the first click does no harm, as the selection was just emptied. It lets the
        // same line add the second clip.
        for (const auto clip : clips)
            clickClip(clip, juce::ModifierKeys::shiftModifier);
        ASSERT_EQ(clipSelection().size(), clips.size());
        ASSERT_NE(area().getHumanizeModeCombo(), nullptr);
        EXPECT_FALSE(shown());

        choose(*area().getHumanizeModeCombo(), "Swing");
        for (const auto clip : clips)
            EXPECT_EQ(humanizeModeOf(clip), Mode::swing);
        EXPECT_EQ(area().getHumanizeModeCombo()->getText(), "Swing");
        EXPECT_TRUE(shown());
        const auto picture = "arrange_page_humanize_" + juce::String(clips.size());
        Testing::saveScreenshot(*page, picture);
        Testing::saveScreenshot(*page, picture, 2.0f);

        // One undo takes every clip back, and the combo and its group with them.
        processor->getUndoManager().undo();
        Testing::pumpPendingMessages();
        for (const auto clip : clips)
            EXPECT_EQ(humanizeModeOf(clip), before);
        // The undo may have replaced the combo, so it is fetched again here instead of being kept
        // from before the choice.
        ASSERT_NE(area().getHumanizeModeCombo(), nullptr);
        EXPECT_EQ(area().getHumanizeModeCombo()->getText(), "Off");
        EXPECT_FALSE(shown());
    }
}

TEST_F(ArrangePageTest, TwoSelectedClipsTakeTheSharedControlsEvenWhenOnlyOneHoldsNotes)
{
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    const auto phrase = processor.addPhrase(keys, 0, bar, { { 0, 60, beat } });
    // A clip of content type none has no note sequence, so code that shares controls between clips
    // has to cope with a null one. It goes into the selection directly below, without a click on a
    // cell.
    const auto empty = main().createClip({ Core::Sequencer::Clip::ContentType::none, "Empty" }, {},
                                         Core::Sequencer::ActionContext::userEdit());
    ASSERT_EQ(main().getClip(empty)->getNoteSequence(), nullptr);
    open();

    clickClip(phrase);
    clipSelection().addItem(main().getClip(empty), Utility::SelectionGesture::finished);
    Testing::pumpPendingMessages();
    // Notes are selected as well, because selected notes are what could make the area offer the
    // slider for notes in place of the one shared by several clips.
    selectShownNotes();
    ASSERT_FALSE(area().getNoteSelection().empty());

    // Two clips are several, whatever they hold: no slider for the notes of one of them.
    EXPECT_FALSE(area().isNoteVelocitySlider());
    ASSERT_NE(area().getHumanizeModeCombo(), nullptr);
    EXPECT_EQ(area().getTitleLabel().getText(), "*");
}

TEST_F(ArrangePageTest, AChordClipIsTitledByTheGlobalMotionThatPlaysIt)
{
    processor->getProject().createGlobalTransform<Core::Sequencer::Arpeggio::Transform>(
        {}, Core::Sequencer::Arpeggio::PatternType::up);
    const auto chord = processor.addChords({ Testing::cMajor }).front();

    // The motion exists in both rounds, and only its power differs: switched on it gives the clip
    // its title, switched off the chord is called by its own kind.
    for (const auto& [power, title] : { std::pair { 1, "Arpeggio" }, std::pair { 0, "Chord" } })
    {
        processor.set(ParameterIds::globalMotionPower, power);
        open();
        clickClip(chord);
        EXPECT_EQ(area().getTitleLabel().getText(), title) << power;
    }
}

TEST_F(ArrangePageTest, ANoteVelocityDragThatDetachesAFollowingClipIsOneUndoStep)
{
    using Core::Sequencer::Humanize::Mode;
    processor.addChords({ Testing::cMajor });

    // The detach bakes what the clip plays. A humanize that moves notes in time moves the baked notes again, and the
    // roll lets go of the cells it can no longer place: the controls are made again, which must wait for the release.
    for (const auto& [humanize, everyNoteFollows] :
         { std::pair { Mode::off, true }, std::pair { Mode::timing, false } })
    {
        SCOPED_TRACE(static_cast<int>(humanize));
        auto& keys = processor.addTrack({ .name = "Keys" });
        const auto follower = processor.addFollower(keys, 0, bar);
        auto& own = processor.transformOf<Core::Sequencer::Humanize::Transform>(follower);
        // The mode is set with a silent context while the clip still follows, so it is part of the
        // starting state and not the step that the undo below takes back.
        own.getProperties().set(Core::Sequencer::Humanize::Transform::Keys::mode, static_cast<int>(humanize),
                                Core::Sequencer::ActionContext::silent());
        auto& sequence = *main().getClip(follower)->getNoteSequence();
        ASSERT_FALSE(sequence.isDetached());
        open();
        clickClip(follower);
        selectShownNotes();
        // The follower plays the three notes of the triad, and each has a cell before the drag
        // begins.
        ASSERT_EQ(area().getNoteSelection().size(), 3u);

        auto* slider = area().getVelocitySlider();
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(area().isNoteVelocitySlider());

        // The first move detaches the clip; the moves after it go on changing the same notes, down to the quietest
        // velocity, 1. The drag is driven through the page, as the slider may be made again once it is over.
        const auto origin = slider->getBounds().getPosition() + area().getPosition();
        const auto at = [&](double value) {
            return origin + juce::Point { juce::roundToInt(slider->getPositionOfValue(value)), 7 };
        };
        // All four points are computed before the drag starts, so the slider is not needed any
        // more if it is replaced meanwhile. The values run from 0 to 10, -10 and -127, and the
        // last point lies another 20 px to the left, so the lowest value is reached in spite of
        // rounding.
        Testing::Ui::drag(*page, std::vector { at(0.0), at(10.0), at(-10.0), at(-127.0) - juce::Point { 20, 0 } });

        EXPECT_TRUE(sequence.isDetached());
        std::vector<int> velocities;
        for (const auto& note : sequence.getNotes())
            velocities.push_back(note->velocity);
        // With humanize off the selection keeps all the notes, so every velocity ends at 1. With
        // timing on, some cells are let go during the drag, and it is enough that one note got
        // there.
        if (everyNoteFollows)
            EXPECT_THAT(velocities, testing::Each(1));
        else
            EXPECT_THAT(velocities, testing::Contains(1));
        EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "EditorMixerWrapper::sliderDragStarted");

        // One undo must take back the detach together with the velocities, since both happened
        // within one drag.
        processor->getUndoManager().undo();
        processor.settle();
        EXPECT_FALSE(sequence.isDetached());
        clipSelection().clearSelection(Utility::SelectionGesture::finished);
    }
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
    // The far right would push the second note, and possibly the first, against the ceiling of
    // 127. Coming back to about +20 must count from the velocities at the start of the drag: 100
    // becomes 120. If the moves were added to the clamped values, the return would give something
    // else.
    Testing::Ui::drag(*slider, std::vector<juce::Point<int>> {
                                   { slider->getWidth() / 2, 7 }, { slider->getWidth() - 1, 7 }, { plus20, 7 } });

    std::vector<int> velocities;
    for (const auto& note : main().getClip(phrase)->getNoteSequence()->getNotes())
        velocities.push_back(note->velocity);

    const auto change = juce::roundToInt(slider->getValue());
    // From a change of 7 on, the second note is clamped, as 120 + 7 = 127. The assertion makes
    // sure that the 127 expected below comes from the clamp.
    ASSERT_GE(change, 7);
    EXPECT_THAT(velocities, testing::UnorderedElementsAre(100 + change, 127));
    EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "EditorMixerWrapper::sliderDragStarted");

    Testing::saveScreenshot(*page, "arrange_page_note_velocity");
    Testing::saveScreenshot(*page, "arrange_page_note_velocity", 2.0f);
}
TEST_F(ArrangePageTest, ASelectionOfManyClipsIsTakenByTheAreaOnceAndOneOfAnotherArrangementNotAtAll)
{
    open();
    constexpr size_t count = 200;
    const auto chords = processor.addChords(std::vector<Testing::Keys>(count, Testing::cMajor));
    auto detected = processor->getAnalyseArrangement();
    std::vector<std::shared_ptr<Core::Sequencer::Clip>> detections;

    for (size_t index = 0; index < count; ++index)
        detections.push_back(
            detected->getClip(detected->createClip("detected", true, Core::Sequencer::ActionContext::silent())));

    // The adds continue one gesture that ends after the last clip, as a "Select All" would do it.
    const auto selectAll = [this](const auto& clips)
    {
        for (const auto& clip : clips)
            clipSelection().addItem(clip, Utility::SelectionGesture::continues);

        clipSelection().finishSelectionGesture();
    };

    std::vector<std::shared_ptr<Core::Sequencer::Clip>> mainClips;

    for (const auto uid : chords)
        mainClips.push_back(main().getClip(uid));

    // The count is taken after the setup, so the checks below measure differences and do not
    // depend on refreshes made while the page was opened.
    const auto first = area().getNumSelectionRefreshes();
    selectAll(mainClips);
    EXPECT_EQ(area().getNumSelectionRefreshes(), first + 1);
    EXPECT_EQ(area().getTitleLabel().getText(), "Chords");

    clipSelection().clearSelection(Utility::SelectionGesture::finished);
    selectAll(detections);
    Testing::pumpPendingMessages();
    // The second refresh is the clearing of the main clips. The 200 detections from the other
    // arrangement add none, and the title stays empty.
    EXPECT_EQ(area().getNumSelectionRefreshes(), first + 2);
    EXPECT_EQ(area().getTitleLabel().getText(), "");

    // One more clip of the main arrangement is taken at once.
    clipSelection().addItem(mainClips.front(), Utility::SelectionGesture::finished);
    EXPECT_EQ(area().getNumSelectionRefreshes(), first + 3);
    EXPECT_EQ(area().getTitleLabel().getText(), "Chord");
}

/** Counts the changes of the page's track selection and the writes of the parameter that keeps it. */
struct HeardTrackSelection final : Utility::SelectedItem<TrackPtr>::Observer, ParameterManager::Listener
{
    void selectedItemChanged(const TrackPtr&) override { ++changes; }
    void parameterChanged(const juce::String&, float) override { ++writes; }

    int changes = 0;
    int writes = 0;
};

TEST_F(ArrangePageTest, ASelectionOfAWholeTrackMovesTheSelectedTrackOnceWhateverTheSizeOfTheSong)
{
    // Each write of the selected track publishes the whole song for a save: when each clip that joined took the track
    // away and gave it back, "Select All" cost the square of the song.
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    processor.addFollower(keys, 0, bar);
    open();
    auto& parameters = processor->getParameterManager();

    for (const auto chords : { 16, 64 })
    {
        // Tops the main track up to the wanted number: with 16 chords there from the first round,
        // the second adds 64 - 16 = 48.
        const auto more = static_cast<std::size_t>(chords) - processor.master().getClipUidsSortedByStart().size();
        processor.addChords(std::vector<Testing::Keys>(more, Testing::cMajor));
        // Keys is selected before anything is counted, so that the selection really has to move to
        // another track in each round.
        page->getTrackSelection().setSelectedItem(keys.shared_from_this());
        HeardTrackSelection heard;
        const Core::Sequencer::ScopedObserver<HeardTrackSelection, Utility::SelectedItem<TrackPtr>> observation(
            heard, page->getTrackSelection());
        // The listener is a plain pointer to a local object, so it is removed again before the
        // round ends. The scoped observer above takes care of itself.
        parameters.addListener(ParameterIds::arrangeSelectedTrack, &heard);

        arranger().getMasterHeader().handleMenu(TrackHeader::selectAll);
        parameters.removeListener(ParameterIds::arrangeSelectedTrack, &heard);

        EXPECT_EQ(clipSelection().size(), static_cast<std::size_t>(chords));
        EXPECT_EQ(page->getTrackSelection().getSelectedItem(), processor.master().shared_from_this()) << chords;
        EXPECT_EQ(processor.get(ParameterIds::arrangeSelectedTrack), static_cast<float>(processor.master().getUid()));

        // Keys gives way, and the main track is chosen.
        EXPECT_EQ(heard.changes, 2) << chords;
        EXPECT_EQ(heard.writes, 2) << chords;
    }
}

TEST_F(ArrangePageTest, ClipsOfSeveralTracksSelectOneOfThemAndClipsOfAnotherArrangementNone)
{
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    auto& bass = processor.addTrack({ .name = "Bass", .detached = true });
    const auto onKeys = processor.addFollower(keys, 0, bar);
    const auto onBass = processor.addFollower(bass, 0, bar);
    open();

    clipSelection().addItem(main().getClip(onKeys), Utility::SelectionGesture::continues);
    clipSelection().addItem(main().getClip(onBass), Utility::SelectionGesture::continues);
    clipSelection().finishSelectionGesture();
    // Which of the two tracks is selected is left open. What matters is that it is a track of one
    // of the selected clips.
    EXPECT_THAT(page->getTrackSelection().getSelectedItem(),
                testing::AnyOf(keys.shared_from_this(), bass.shared_from_this()));

    // A chord of the Browse page whose uid a clip of Keys shares belongs to no track of the page.
    auto browsed = processor->getProject().createArrangement({ .name = "Browsed", .identifier = "browsed" }, {});
    std::shared_ptr<Core::Sequencer::Clip> foreign;

    // As the counter of the new arrangement starts afresh, clips are made until one has the uid of
    // the clip on Keys. Finding the track by uid alone would then select Keys.
    for (Uid made = 0; made < onKeys;)
    {
        made = browsed->createClip("Browsed chord", false, {});
        foreign = browsed->getClip(made);
    }

    ASSERT_EQ(foreign->getUid(), onKeys);
    // The clear continues the gesture that the add finishes, so the page judges the foreign clip
    // alone. It must give up the track it had selected and end with none.
    clipSelection().clearSelection(Utility::SelectionGesture::continues);
    clipSelection().addItem(foreign, Utility::SelectionGesture::finished);
    EXPECT_EQ(page->getTrackSelection().getSelectedItem().get(), nullptr);
}
} // namespace
} // namespace Orvanta::UI::Layout
