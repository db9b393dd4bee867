/*
 * Checks what a chord pad's context menu offers and what its items do to the selection, the track
 * and the undo history. Tests put chords on a track, let the lane show it, select clips and then
 * either read the built menu or hand an item id straight to the pad. Two tests go through a real
 * right click instead, where the choice takes effect once messages are pumped. Clips, selection
 * and undo manager are shared by the pads and the assertions, so a track has to be shown before
 * its pads are looked up.
 */
#include "core/sequencer/base/UndoManager.h"
#include "platform/FileChooser.h"
#include "plugin/DataFolders.h"
#include "state/create/CreateArrangementManager.h"
#include "support/MessageLoop.h"
#include "support/TrackSpans.h"
#include "ui/base/tracks/LaneFixture.h"
#include "ui/utility/clips/ClipActions.h"

namespace Orvanta::UI::Components
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Testing::Span;
using Testing::spansOf;

/** The ids of the menu's items at its top level, and of those in its sub-menus after them, with whether each is on. */
std::map<int, bool> itemsOf(const juce::PopupMenu& menu)
{
    // Entries with id 0, such as separators, are left out. The map sorts by id, so the result says
    // nothing about the order in the menu, and an id found twice keeps the state of its last
    // entry.
    std::map<int, bool> items;
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
        if (const auto& item = it.getItem(); item.itemID != 0)
            items[item.itemID] = item.isEnabled;
    return items;
}

// Adds to the lane fixture a way to reach pads by uid, to set the selection, and to make clips in
// the sketch arrangement whose uids collide with those of the main track.
struct ChordMenuTest : Base::LaneFixture
{
    // The lane must already show the clip, because the cell is dereferenced without a check. A
    // cell of another type makes the reference cast throw.
    ChordComponent& padOf(Uid uid) const { return dynamic_cast<ChordComponent&>(*cellOf(uid)); }

    // Replaces the whole selection as one gesture: clearing and adding both run as parts that
    // continue, and the gesture is finished once at the end. Clips may come from different
    // arrangements.
    void select(const std::vector<std::shared_ptr<Clip>>& clips)
    {
        selection.clearSelection(Utility::SelectionGesture::continues);
        for (const auto& clip : clips)
            selection.addItem(clip, Utility::SelectionGesture::continues);
        selection.finishSelectionGesture();
    }

    Arrangement& sketch() const { return *processor->getCreateArrangementManager()->getSketchTrack(0).lock(); }

    /** Chords on the sketch row until one has the uid asked for: uids count per arrangement, so a clip of another
        arrangement can share one with a clip of the main track. */
    std::shared_ptr<Clip> sketchClipWithUid(Uid wanted)
    {
        auto& row = sketch();
        for (int slot = 0; slot < 64; ++slot)
        {
            // Each chord gets a transaction of its own, closed before the caller acts, so a later
            // single undo takes back the caller's action and leaves these chords in place.
            const UndoManager::ScopedTransaction transaction(processor->getUndoManager(), "Add");
            const auto uid = row.createClip("Chord", true, ActionContext::userEdit());
            row.getClip(uid)->getNoteSequence()->setChord(Testing::aMinor, ActionContext::userEdit());
            if (uid == wanted)
                return row.getClip(uid);
        }
        // After 64 chords without a match the search gives up, so callers assert on the result
        // before they use it.
        return nullptr;
    }

    void undoAll()
    {
        while (processor->getUndoManager().canUndo())
            processor->getUndoManager().undo();
    }
};

TEST_F(ChordMenuTest, TheItemsFollowTheSelectionAndWhereThePadLies)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    show(processor.master());
    auto& pad = padOf(chords[0]);
    pad.setOnMainTrack(true);

    select({ clip(chords[0]) });
    auto items = itemsOf(pad.buildPopUpMenu());
    // Using at() also demands that the item is there, since it throws for an absent id, whereas
    // contains() accepts a greyed item too.
    EXPECT_TRUE(items.at(ChordComponent::editChord));
    EXPECT_FALSE(items.contains(ChordComponent::unselectAll));
    EXPECT_TRUE(items.contains(ChordComponent::doubleLength));
    EXPECT_TRUE(items.contains(ChordComponent::extractVoicing));
    EXPECT_FALSE(items.contains(ChordComponent::removeDuplicateChords));

    select({ clip(chords[0]), clip(chords[1]) });
    items = itemsOf(pad.buildPopUpMenu());
    // With two chords selected the items that concern a single chord are gone altogether, not just
    // greyed.
    EXPECT_FALSE(items.contains(ChordComponent::editChord));
    EXPECT_TRUE(items.contains(ChordComponent::unselectAll));
    EXPECT_FALSE(items.contains(ChordComponent::extractVoicing));

    // Elsewhere than the main track or an editable lane, as on the Browse page.
    pad.setOnMainTrack(false);
    select({ clip(chords[0]) });
    items = itemsOf(pad.buildPopUpMenu());
    // Here the item is still listed but disabled, unlike the ones below that are missing.
    EXPECT_FALSE(items.at(ChordComponent::editChord));
    EXPECT_FALSE(items.contains(ChordComponent::deleteChord));
    EXPECT_FALSE(items.contains(ChordComponent::saveAsUserChordSet));
    EXPECT_FALSE(items.contains(ChordComponent::doubleLength));
    EXPECT_FALSE(items.at(ChordComponent::applyExtractedVoicing));
    for (int id = ChordComponent::firstSketch; id < ChordComponent::firstSketch + 7; ++id)
        EXPECT_TRUE(items.contains(id)) << id;
}

// The four chords fill bars 0 to 3. Doubling the first two gives them 0 to 2 and 2 to 4, which
// covers the places of the other two, so those leave the track. A single undo has to bring back
// both the lengths and the covered clips.
TEST_F(ChordMenuTest, DoubleLengthDoublesTheSelectionInPlaceOverWhatFollowsInOneUndoStep)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor, Testing::cMajor });
    show(processor.master());
    select({ clip(chords[0]), clip(chords[1]) });

    padOf(chords[0]).handleMenu(ChordComponent::doubleLength);

    EXPECT_EQ(spansOf(processor.master()), (std::vector<Span> { { 0, 2 * bar }, { 2 * bar, 2 * bar } }));
    EXPECT_EQ(processor.master().getClipUidsSortedByStart(), (std::vector { chords[0], chords[1] }));

    processor->getUndoManager().undo();
    EXPECT_EQ(spansOf(processor.master()),
              (std::vector<Span> { { 0, bar }, { bar, bar }, { 2 * bar, bar }, { 3 * bar, bar } }));
}

// The second chord must move as well as shrink: it goes from one bar to half a bar, where the
// halved first chord now ends. The item is sent to the second pad to show that the first, selected
// but not clicked, is changed too.
TEST_F(ChordMenuTest, HalfLengthLeavesTheSelectionHalvedWithoutGaps)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    show(processor.master());
    select({ clip(chords[0]), clip(chords[1]) });

    padOf(chords[1]).handleMenu(ChordComponent::halfLength);

    EXPECT_EQ(spansOf(processor.master()), (std::vector<Span> { { 0, bar / 2 }, { bar / 2, bar / 2 } }));
}

TEST_F(ChordMenuTest, LengthItemsLeaveAloneTheClipsWhoseUidsAreSelectedOnlyInAnotherArrangement)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    show(processor.master());
    // This sketch clip has the same uid as the third chord of the main track, which is itself not
    // selected. Matching selected clips by uid alone would change that third chord as well.
    const auto foreign = sketchClipWithUid(chords[2]);
    ASSERT_NE(foreign, nullptr);

    for (const auto item : { ChordComponent::halfLength, ChordComponent::doubleLength })
    {
        select({ clip(chords[0]), foreign });
        padOf(chords[0]).handleMenu(item);

        // Only the length is compared. Doubled, the first chord ends at two bars, exactly where
        // the third one starts, so the third must keep both its start and its length.
        const auto expected = item == ChordComponent::halfLength ? Span { 0, bar / 2 } : Span { 0, 2 * bar };
        EXPECT_EQ(processor.master().getClipPlacement(chords[0]).length, expected.length) << item;
        EXPECT_EQ(processor.master().getClipPlacement(chords[2]).length, bar) << item;
        EXPECT_EQ(processor.master().getClipStart(chords[2]), 2 * bar) << item;
        // Restores the one-bar lengths, so that the next item starts from the same track.
        processor->getUndoManager().undo();
    }
}

TEST_F(ChordMenuTest, SaveAsChordSetTakesTheWholeStripForOnePadAndOnlyItsOwnSelectedChordsOtherwise)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor, { 62, 65, 69 } });
    show(processor.master());
    const auto foreign = sketchClipWithUid(chords[3]);
    ASSERT_NE(foreign, nullptr);
    const auto file = Plugin::getChordSetsFolder().getChildFile("Saved.xml");
    const Platform::FileChooser::ScopedScript dialog(file);

    // Returns the number of chords in the saved set, or -1 if no readable file was written. The
    // old file is deleted first, so a count cannot stem from the previous save, and messages are
    // pumped before the file is read.
    const auto savedChordCount = [&](const std::vector<std::shared_ptr<Clip>>& selected, Uid clicked)
    {
        file.deleteFile();
        select(selected);
        padOf(clicked).handleMenu(ChordComponent::saveAsUserChordSet);
        Testing::pumpPendingMessages();
        const auto xml = juce::parseXML(file);
        return xml != nullptr ? xml->getNumChildElements() : -1;
    };

    EXPECT_EQ(savedChordCount({ clip(chords[1]) }, chords[1]), 4);
    // The foreign clip shares its uid with the fourth chord, so a choice by uid alone would save
    // three chords instead of two.
    EXPECT_EQ(savedChordCount({ clip(chords[2]), clip(chords[0]), foreign }, chords[0]), 2);
}

TEST_F(ChordMenuTest, RemovingDuplicateDetectedChordsKeepsTheFirstOfEachAndClosesTheGaps)
{
    auto& detected = *processor->getAnalyseArrangement();
    auto& track = *detected.getMasterTrack();
    std::vector<Uid> uids;
    {
        // The block closes this transaction before the menu acts, so the undo at the end reverts
        // the removal and not the making of the chords.
        const UndoManager::ScopedTransaction transaction(processor->getUndoManager(), "Detect");
        for (const auto& keys : { Testing::cMajor, Testing::gMajor, Testing::cMajor, Testing::aMinor })
        {
            const auto uid = detected.createClip("Chord", true, ActionContext::userEdit());
            detected.getClip(uid)->getNoteSequence()->setChord(keys, ActionContext::userEdit());
            // The number of uids gathered so far gives the start, so the clips lie at 0, 1, 2 and
            // 3 bars without gaps.
            track.attachClip(uid, static_cast<double>(uids.size()) * bar, bar, ActionContext::userEdit());
            uids.push_back(uid);
        }
    }
    show(track);
    auto& pad = dynamic_cast<ChordComponent&>(*lane().findCellForClip(detected.getClip(uids[0])));
    select({ detected.getClip(uids[0]) });
    EXPECT_TRUE(itemsOf(pad.buildPopUpMenu()).contains(ChordComponent::removeDuplicateChords));

    pad.handleMenu(ChordComponent::removeDuplicateChords);

    // The third chord repeats the keys of the first and is dropped, and the last one moves from
    // bar 3 to bar 2 to close the gap.
    EXPECT_EQ(track.getClipUidsSortedByStart(), (std::vector { uids[0], uids[1], uids[3] }));
    EXPECT_EQ(spansOf(track), (std::vector<Span> { { 0, bar }, { bar, bar }, { 2 * bar, bar } }));

    processor->getUndoManager().undo();
    EXPECT_EQ(track.getClipUidsSortedByStart(), uids);
}

TEST_F(ChordMenuTest, AMenuWhosePadWentWhileItWasOpenDoesNothing)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    show(processor.master());
    auto& pad = padOf(chords[0]);
    pad.setOnMainTrack(true);
    Testing::Ui::rightClick(pad);
    ASSERT_TRUE(selection.contains(clip(chords[0])));
    // The menu has to be built while the pad exists. Once the clip is deleted and messages have
    // run, the reference to the pad must not be used again.
    const auto menu = pad.buildPopUpMenu();

    // As a sync message or a restore would: the pad goes with its clip while the menu is open.
    {
        const UndoManager::ScopedTransaction transaction(processor->getUndoManager(), "Delete");
        processor.arrangement().deleteClip(chords[0], ActionContext::userEdit());
    }
    ASSERT_TRUE(Testing::pumpUntil([&] { return cellOf(chords[0]) == nullptr; }));

    // The item can still be picked, but its action must notice that the pad is gone. Had it run,
    // the second chord would be selected.
    EXPECT_TRUE(Testing::Ui::pickMenuItem(menu, ChordComponent::selectAll));
    Testing::pumpPendingMessages();
    EXPECT_FALSE(selection.contains(clip(chords[1])));
}

TEST_F(ChordMenuTest, ARightClickOpensTheMenuAndItsChoiceActsOnTheSelection)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    show(processor.master());
    auto& pad = padOf(chords[1]);
    pad.setOnMainTrack(true);

    Testing::Ui::rightClick(pad);

    EXPECT_TRUE(Testing::Ui::pickMenuItem(pad.buildPopUpMenu(), ChordComponent::selectAll));
    // The choice takes effect through the message loop, so the test waits for the selection to
    // grow from the clicked chord to both.
    EXPECT_TRUE(Testing::pumpUntil([&] { return selection.getItems().size() == 2; }));
}
} // namespace
} // namespace Orvanta::UI::Components
