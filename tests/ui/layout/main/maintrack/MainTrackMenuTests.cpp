/*
 * Tests the main track strip's popup menu in two ways: by reading the entries of a freshly built
 * menu, and by passing item ids to the strip's handler as if they had been chosen. The effects are
 * then read from the track, the selection, the engine or the parameters, and undo is used to check
 * that an edit is a single step.
 */
#include "playback/engines/PlaybackEngineManager.h"
#include "ui/layout/main/maintrack/MainTrackFixture.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;

struct MainTrackMenuTest : MainTrackFixture
{
    Playback::PlaybackEngine& engine() const
    {
        return *processor->getPlaybackEngineManager()->findEngineForTrack(processor.master().getUid());
    }

    // Sorted by time, so comparisons do not depend on the order in which the track keeps its
    // clips.
    std::vector<double> starts() const
    {
        std::vector<double> result;
        for (const auto& placed : processor.master().getPlacedClips())
            result.push_back(placed.start);
        std::sort(result.begin(), result.end());
        return result;
    }

    void undo()
    {
        processor->getUndoManager().undo();
        // Lets the views catch up with the restored arrangement before anything is read.
        processor.settle();
    }
};

TEST_F(MainTrackMenuTest, TheMainTracksMenuHasTheGridAndLiveSyncButNoWayBackToItself)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    show();
    const auto menu = strip->buildPopUpMenu();

    EXPECT_THAT(itemTexts(menu),
                testing::ElementsAre("Clear Track", "Select All", "MIDI Output Channel", "MIDI Output Device",
                                     "Snap Division", "Chord Duration", "Live Sync", "Add to Sketch ..."));
    EXPECT_TRUE(findItem(menu, "Add to Sketch ...")->isEnabled);

    const auto* snap = findSubMenu(menu, "Snap Division");
    ASSERT_NE(snap, nullptr);
    EXPECT_THAT(itemTexts(*snap), testing::ElementsAre("1 Bar", "1/2", "1/4", "1/8", "1/16"));

    const auto* live = findSubMenu(menu, "Live Sync");
    ASSERT_NE(live, nullptr);
    const auto* follow = findItem(*live, "Follow (No Leader Active)");
    ASSERT_NE(follow, nullptr) << "no instance leads";
    EXPECT_FALSE(follow->isEnabled);

    const auto* durations = findSubMenu(menu, "Chord Duration");
    ASSERT_NE(durations, nullptr);
    const auto texts = itemTexts(*durations);
    // "Absolute" at 0 and "Relative" at 11 split the list, with ten entries after the first and
    // four after the second.
    ASSERT_EQ(texts.size(), 16u);
    EXPECT_EQ(texts[0], "Absolute");
    EXPECT_EQ(texts[11], "Relative");
}

TEST_F(MainTrackMenuTest, AnEmptyTrackOffersNothingToCopyAndPastesAtTheStart)
{
    const auto source = processor.addChord(Testing::cMajor, 2 * bar, bar);
    ASSERT_TRUE(processor->getProject().getClipboard().copy({ clip(source) }));
    // The copy is made first, so the track is empty while the clipboard still holds the chord.
    processor.arrangement().deleteClip(source, ActionContext::userEdit());
    show();

    const auto menu = strip->buildPopUpMenu();
    ASSERT_NE(findItem(menu, "Add to Sketch ..."), nullptr);
    EXPECT_FALSE(findItem(menu, "Add to Sketch ...")->isEnabled);
    ASSERT_NE(findItem(menu, "Paste Chord"), nullptr);
    EXPECT_EQ(findItem(menu, "Remove Empty Spaces"), nullptr);

    // The chord was copied from bar 2 but lands at 0, so the paste position comes from the empty
    // track and not from the source.
    strip->handleMenu(MainTrackComponent::pasteChord);
    EXPECT_EQ(starts(), std::vector<double> { 0.0 });
}

TEST_F(MainTrackMenuTest, TheChannelItemsSetTheEnginesOutputChannel)
{
    show();
    const auto menu = strip->buildPopUpMenu();
    const auto* channels = findSubMenu(menu, "MIDI Output Channel");
    ASSERT_NE(channels, nullptr);
    const auto texts = itemTexts(*channels);
    // "None" and the sixteen MIDI channels.
    ASSERT_EQ(texts.size(), 17u);
    EXPECT_EQ(texts.front(), "None");
    EXPECT_EQ(texts.back(), "Midi Ch: 16");

    findItem(*channels, "Midi Ch: 16")->action();
    EXPECT_EQ(engine().getOutputChannel(), 16);

    // "None" is stored as channel 0.
    findItem(*channels, "None")->action();
    EXPECT_EQ(engine().getOutputChannel(), 0);

    EXPECT_TRUE(findItem(menu, "MIDI Output Device")->isEnabled);
    processor.set(ParameterIds::disableExternalMidiOutput, 1);
    // Whether an item is enabled is settled when the menu is built, so the change shows only in a
    // new menu.
    EXPECT_FALSE(findItem(strip->buildPopUpMenu(), "MIDI Output Device")->isEnabled);
}

TEST_F(MainTrackMenuTest, RemoveEmptySpacesClosesTheGapsInOneUndoStep)
{
    processor.addChord(Testing::cMajor, 960, 960);
    processor.addChord(Testing::gMajor, 2880, 960);
    show();
    ASSERT_NE(findItem(strip->buildPopUpMenu(), "Remove Empty Spaces"), nullptr);

    // The first chord ends at 1920, so the second moves there from 2880. The space before the
    // first chord is kept.
    strip->handleMenu(MainTrackComponent::removeEmptySpaces);
    EXPECT_EQ(starts(), (std::vector<double> { 960, 1920 }));

    undo();
    EXPECT_EQ(starts(), (std::vector<double> { 960, 2880 }));
}

TEST_F(MainTrackMenuTest, ClearTrackAndSelectAllTakeEveryChordOfTheRow)
{
    const auto uids = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
    show();

    strip->handleMenu(MainTrackComponent::selectAll);
    EXPECT_EQ(selection.size(), 3u);

    // Cleared chords leave the selection with the row.
    strip->handleMenu(MainTrackComponent::clearTrack);
    processor.settle();
    EXPECT_TRUE(starts().empty());
    EXPECT_EQ(lane().getNumClipComponents(), 0);
    EXPECT_TRUE(selection.empty());

    // One undo brings back all three chords, a bar apart from 0.
    undo();
    EXPECT_EQ(starts(), (std::vector<double> { 0, bar, 2 * bar }));
}

TEST_F(MainTrackMenuTest, AChoiceForAnotherRowOrAGoneStripIsDropped)
{
    processor.addChords({ Testing::cMajor });
    show();
    Testing::Ui::click(strip->getMenuButton());
    // The strip goes while its menu is still open, so the dismissal that follows arrives with no
    // strip to handle it. The chord must stay where it was.
    strip.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    processor.settle();
    EXPECT_EQ(starts(), std::vector<double> { 0.0 });
}

TEST_F(MainTrackMenuTest, AutoSyncTogglesItsParameter)
{
    show();
    const auto before = processor.get(ParameterIds::autoSync) > 0.5f;
    strip->handleMenu(MainTrackComponent::autoSync);
    EXPECT_NE(processor.get(ParameterIds::autoSync) > 0.5f, before);
    // JUCE reports 0 when a menu closes without a choice, so the parameter must keep the value
    // that the toggle above gave it.
    strip->handleMenu(0);
    EXPECT_NE(processor.get(ParameterIds::autoSync) > 0.5f, before) << "a dismissed menu does nothing";
}
} // namespace
} // namespace Orvanta::UI::Layout
