/*
 * Runs a SketchComponent on a test processor and checks its layout, row names, row menu,
 * selection, undo steps, slot limit, add-chord button and painting. The tests put chords into a
 * row's track with the fixture's addChords, act through the component or its menu ids, and read
 * the track back with startsOf, which counts in chord slots and not in ticks. Results that arrive
 * through the message loop are awaited with pumpUntil. Expected bounds and pixels rest on the
 * fixture's fixed width.
 */
#include "ui/layout/main/sketch/SketchComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/UndoManager.h"
#include "state/create/Create.h"
#include "state/create/CreateArrangementManager.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/style/Palette.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Components::SketchTrackViewComponent;

/** The ids of the menu's items, those of its sub-menus included, with whether each is on. */
std::map<int, bool> itemsOf(const juce::PopupMenu& menu)
{
    // The tests tell two cases apart with this map: at() throws for a missing id, so
    // EXPECT_FALSE(items.at(id)) demands an item that is present but off, while contains() asks
    // about presence alone.
    std::map<int, bool> items;
    // The second argument makes the iterator enter sub-menus. Entries with id 0 cannot be chosen,
    // so they are skipped.
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
        if (const auto& item = it.getItem(); item.itemID != 0)
            items[item.itemID] = item.isEnabled;
    return items;
}

// Builds a plain move, with no modifiers, clicks or drag. The position is relative to the
// component, which stands as both the event's target and its origin.
juce::MouseEvent moveAt(juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, {},
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 0, false);
}

struct SketchTest : testing::Test
{
    // The expected bounds depend on this width: the menu buttons are looked for 41 pixels from the
    // right edge, at x = 1251.
    static constexpr int width = 1292;
    static constexpr int height = 500;

    SketchTest()
    {
        sketch.setSize(width, height);
        for (int row = 0; row < SketchComponent::numRows; ++row)
            if (auto* lane = sketch.getLane(row))
                lane->setShowScrollbarsOnHover(false);

        // The window comes last, once the component has its size and the lanes no longer show
        // scrollbars on hover.
        window.emplace(sketch);
    }

    // The index must name an existing row, as the locked pointer is not checked. That pointer ends
    // with this call, so the reference holds only while the arrangement has another owner.
    Arrangement& row(int index) const
    {
        return *processor->getCreateArrangementManager()->getSketchTrack(index).lock();
    }

    Track& track(int index) const { return *row(index).getMasterTrack(); }

    /** Chords one slot long at the given slots of a row, in one undo step. */
    std::vector<Uid> addChords(int index, const std::vector<int>& slots)
    {
        // The transaction ends when the method returns, so one undo() takes back all chords of a
        // call.
        const UndoManager::ScopedTransaction transaction(processor->getUndoManager(), "Add chords");
        std::vector<Uid> uids;
        for (const auto at : slots)
        {
            // The clip gets its notes before it is attached to the track. Slot 2 starts at 2 *
            // slot ticks, and the returned ids keep the order of the slots given.
            const auto uid = row(index).createClip("Chord", true, ActionContext::userEdit());
            row(index).getClip(uid)->getNoteSequence()->setChord(Testing::cMajor, ActionContext::userEdit());
            track(index).attachClip(uid, at * slot, slot, ActionContext::userEdit());
            uids.push_back(uid);
        }
        return uids;
    }

    // Converts ticks to slots but does not sort, so the comparisons in the tests also check the
    // order of getPlacedClips.
    std::vector<double> startsOf(int index) const
    {
        std::vector<double> starts;
        for (const auto& placed : track(index).getPlacedClips())
            starts.push_back(placed.start / slot);
        return starts;
    }

    // Declaration order matters here: slot and sketch are initialised from the processor, and
    // destruction runs backwards, so the window goes before the component and the component before
    // the processor.
    Testing::TestProcessor processor;
    const double slot = processor->getChordDurationInPpq() * ticksPerQuarterNote;
    SketchComponent sketch { *processor, &processor->getClipSelection() };
    std::optional<Testing::TestWindow> window;
};

TEST_F(SketchTest, SevenRowsSitWhereTheLayoutPutsThemAndShowTheirLabels)
{
    for (int index = 0; index < SketchComponent::numRows; ++index)
    {
        // Rows are 64 pixels apart, from 48 down. Row 2 has y = 176, which puts its lane at 165,
        // its toggle at 169 and its menu button at 176.
        const auto y = 48 + 64 * index;
        ASSERT_NE(sketch.getLane(index), nullptr);
        EXPECT_EQ(sketch.getLabel(index)->getText(), "Sketch " + juce::String(index + 1));
        EXPECT_EQ(sketch.getLane(index)->getBounds(), juce::Rectangle<int>(394, y - 11, 647, 60));
        EXPECT_EQ(sketch.getBindToggle(index)->getBounds(), juce::Rectangle<int>(1048, y - 7, 44, 44));
        EXPECT_EQ(sketch.getMenuButton(index)->getBounds(), juce::Rectangle<int>(width - 41, y, 30, 30));
        EXPECT_EQ(sketch.getLane(index)->getLane().getTrack().get(), &track(index));
    }

    // The offset is added to every part of the sum: row 2's modifier must lie at 10 + 48 + 128 + 1
    // = 187 without another resize.
    sketch.setTopOffset(10);
    EXPECT_EQ(sketch.getOctaveModifier(2)->getBounds(), juce::Rectangle<int>(205, 10 + 48 + 128 + 1, 127, 32));
}

TEST_F(SketchTest, RenamingARowKeepsTheNameInTheCreateStateAndReturnLeavesTheField)
{
    auto& label = *sketch.getLabel(2);
    // With the old text selected, typing replaces "Sketch 3" and does not add to it.
    label.selectAll();
    Testing::Ui::type(label, "Verse");

    EXPECT_EQ(processor->getCreate().getSketchLabels()[2], "Verse");

    // The name was already stored before Return, which only has to move the focus. The argument
    // false asks about the component itself, leaving out its children.
    Testing::Ui::press(label, juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(sketch.hasKeyboardFocus(false));
    EXPECT_FALSE(label.hasKeyboardFocus(false));
}

TEST_F(SketchTest, TheRowMenuOffersWhatTheRowAllows)
{
    auto items = itemsOf(*sketch.buildLaneMenu(0));
    EXPECT_FALSE(items.at(SketchComponent::selectAll));
    EXPECT_FALSE(items.at(SketchComponent::deleteAll));
    EXPECT_FALSE(items.at(SketchComponent::saveAsUserChordSet));
    EXPECT_FALSE(items.contains(SketchComponent::removeEmptySpaces));
    EXPECT_FALSE(items.contains(SketchComponent::unselectAll));

    // Slots 0 and 2 leave a gap at slot 1, which brings in the item for empty spaces, and one
    // selected chord brings in the item to unselect.
    addChords(3, { 0, 2 });
    processor->getClipSelection().addItem(row(3).getClip(track(3).getClipUidsSortedByStart()[0]),
                                          Utility::SelectionGesture::finished);
    items = itemsOf(*sketch.buildLaneMenu(3));
    EXPECT_TRUE(items.at(SketchComponent::selectAll));
    EXPECT_TRUE(items.contains(SketchComponent::removeEmptySpaces));
    EXPECT_TRUE(items.contains(SketchComponent::unselectAll));
    EXPECT_FALSE(items.at(SketchComponent::applyExtractedVoicing));

    // The other six rows, never the row itself.
    for (int other = 0; other < SketchComponent::numRows; ++other)
        EXPECT_EQ(items.contains(SketchComponent::firstSketch + other), other != 3) << other;
}

TEST_F(SketchTest, DeleteAllAndRemoveEmptySpacesAreEachOneUndoStep)
{
    addChords(1, { 0, 2, 5 });

    sketch.handleLaneMenu(1, SketchComponent::removeEmptySpaces);
    EXPECT_EQ(startsOf(1), (std::vector<double> { 0, 1, 2 }));

    sketch.handleLaneMenu(1, SketchComponent::selectAll);
    sketch.handleLaneMenu(1, SketchComponent::deleteAll);
    EXPECT_TRUE(track(1).getPlacedClips().empty());
    EXPECT_TRUE(processor->getClipSelection().empty()) << "deleted chords leave the selection";

    // The first undo brings back the deleted chords, still packed, and the second their gaps. Were
    // selecting a step of its own, the second undo would leave 0, 1, 2.
    processor->getUndoManager().undo();
    EXPECT_EQ(startsOf(1), (std::vector<double> { 0, 1, 2 }));
    processor->getUndoManager().undo();
    EXPECT_EQ(startsOf(1), (std::vector<double> { 0, 2, 5 }));
}

TEST_F(SketchTest, SelectAllSelectsTheRowAlone)
{
    const auto uids = addChords(4, { 0, 1 });
    addChords(5, { 0 });
    // A chord of another row is selected first, so the exact set below shows that the command
    // replaces the selection and does not extend it.
    processor->getClipSelection().addItem(row(5).getClip(track(5).getClipUidsSortedByStart()[0]),
                                          Utility::SelectionGesture::finished);

    sketch.handleLaneMenu(4, SketchComponent::selectAll);

    EXPECT_EQ(processor->getClipSelection().getItems(),
              (std::set { row(4).getClip(uids[0]), row(4).getClip(uids[1]) }));
}

TEST_F(SketchTest, ChordsBeyondTheEighthSlotGoWithTheEditThatBroughtThem)
{
    // Slots count from 0, so 7 is the last one kept. A chord at 8 or 12 goes, and those before it
    // stay where they are.
    const struct
    {
        std::vector<int> slots;
        std::vector<double> kept;
    } cases[] {
        { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { { 8 }, {} },
        { { 2, 12 }, { 2 } },
    };

    for (const auto& [slots, kept] : cases)
    {
        addChords(6, slots);
        EXPECT_TRUE(Testing::pumpUntil([&] { return startsOf(6) == kept; })) << slots.size();

        // One undo must empty the row. Had the removal been a separate step, the undo would bring
        // back the chords past slot 7. It also leaves the row empty for the next case.
        processor->getUndoManager().undo();
        EXPECT_TRUE(track(6).getPlacedClips().empty()) << slots.size();
    }
}

TEST_F(SketchTest, TheAddChordButtonFollowsTheHoveredFreeSlotAndHidesOnAFullRow)
{
    addChords(0, { 0, 1, 4 });
    auto& lane = *sketch.getLane(0);
    auto& button = lane.getAddChordButton();
    const auto w = lane.ticksToPixels(slot);
    // Aims at the middle of a slot: slot 2 is hovered at 2.5 * w.
    const auto hover = [&](int slotIndex) { lane.mouseMove(moveAt(lane.getLane(), { (slotIndex + 0.5f) * w, 20 })); };

    // With nothing hovered the button stands behind the last chord, at slot 5, although slots 2
    // and 3 are free.
    EXPECT_TRUE(button.isVisible());
    EXPECT_EQ(button.getX(), juce::roundToInt(5 * w));

    hover(2);
    EXPECT_EQ(lane.getHoveredSlot(), 2);
    EXPECT_EQ(button.getBounds(), juce::Rectangle<float>(2 * w, 0, w, 52).toNearestInt());

    // Slot 1 is taken, so the button falls back to slot 5.
    hover(1);
    EXPECT_EQ(button.getX(), juce::roundToInt(5 * w));

    hover(9);
    EXPECT_EQ(lane.getHoveredSlot(), std::nullopt);

    hover(3);
    Testing::Ui::click(button);
    EXPECT_TRUE(Testing::pumpUntil([&] { return startsOf(0) == std::vector<double> { 0, 1, 3, 4 }; }));

    // With slot 7 taken, the place behind the last chord would be slot 8, outside the row. The
    // button is hidden even though slots 2, 5 and 6 are free.
    addChords(0, { 7 });
    EXPECT_FALSE(button.isVisible());
}

TEST_F(SketchTest, TheRowsLookRightAtBothScales)
{
    addChords(0, { 0, 1, 2 });
    addChords(2, { 1, 3 });
    sketch.getLabel(1)->setText("Chorus ideas");

    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = Testing::snapshot(sketch, scale);
        EXPECT_EQ(image.getWidth(), juce::roundToInt(width * scale));

        // The background, and a pad drawn in the first lane.
        EXPECT_EQ(image.getPixelAt(5, 5), Style::Palette::grey1F);
        // The point is in the component's own units, (424, 67) for the first lane, and is scaled
        // to pixels below: at scale 2 it is (848, 134). It falls on a pad because row 0 has a
        // chord in slot 0.
        const auto padCentre = sketch.getLane(0)->getBounds().getPosition() + juce::Point<int>(30, 30);
        EXPECT_NE(image.getPixelAt(juce::roundToInt(padCentre.x * scale), juce::roundToInt(padCentre.y * scale)),
                  Style::Palette::grey1F);

        Testing::saveScreenshot(image, "sketch_area_x" + juce::String(scale, 0));
    }
}
} // namespace
} // namespace Orvanta::UI::Layout
