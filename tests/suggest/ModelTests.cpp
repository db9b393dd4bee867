/*
 * Drives the suggestion model inside a whole processor and checks which chord it takes as current,
 * when it writes its two rows of clips anew, and what it tells its observers. Each test builds its
 * own SuggestPanel and changes selection, parameters or text on it. Changes of settings show in
 * the rows after tick(), which runs the model's timer callback at once. Clip uids serve as a mark
 * of a refresh: the same uids mean that a row was left alone, new ones that it was rebuilt.
 */
#include "SuggestPanel.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/analysis/ChordRelations.h"
#include "core/sequencer/base/UndoManager.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "state/bind/Model.h"

namespace Orvanta::Suggest
{
namespace
{
using Playback::RequestKind;
using Testing::bar;

// Chords are compared as pointers, so an equal chord in another object would fail here.
TEST(SuggestModel, FollowsAClipThatIsSelectedAlone)
{
    SuggestPanel panel;

    panel.select(panel.clips[0]);
    EXPECT_EQ(panel.model().getCurrentChord(), panel.chordOf(panel.clips[0])) << "the clip's own chord, not a copy";

    // With false the first clip stays selected, which makes two, and the model keeps the chord it
    // had.
    panel.select(panel.clips[1], false);
    EXPECT_EQ(panel.model().getCurrentChord(), panel.chordOf(panel.clips[0]));

    // Clears the selection before it adds the clip, so one clip is left and its chord is taken.
    panel.select(panel.clips[1]);
    EXPECT_EQ(panel.model().getCurrentChord(), panel.chordOf(panel.clips[1]));
}

// Without this rule a click on a suggestion would make it the current chord and so replace the
// very row it was clicked in.
TEST(SuggestModel, IgnoresItsOwnSuggestionsAndClipsThatHoldNoChord)
{
    SuggestPanel panel;
    panel.select(panel.clips[0]);
    // Fills both rows from the chord just selected; the loop below needs clips in each.
    panel.tick();

    auto& follower = panel.addTrack();
    const auto followerUid = panel.addFollower(follower, 0.0, bar);
    // Read after the follower was added, so that only the calls below can make a difference.
    const auto current = panel.model().getCurrentChord();

    for (const auto& row : { panel->getSuggestArrangement(), panel->getVariationsArrangement() })
    {
        // Has to stop the test when the row is empty, because the next line dereferences begin().
        ASSERT_FALSE(row->getClips().empty());
        panel.model().setCurrentChordFromClip(row->getClips().begin()->second);
    }

    panel.model().setCurrentChordFromClip(panel.arrangement().getClip(followerUid));
    EXPECT_EQ(panel.model().getCurrentChord(), current);
}

TEST(SuggestModel, TakesAPreviewedChordAndOthersPlayedOnlyWhenLive)
{
    SuggestPanel panel;
    auto& live = panel->getLivePlaybackEngine();

    live.playClip(panel.arrangement().getUid(), panel.clips[2], false);
    panel.runBlock();
    // The chord need not have reached the model when the block returns, so this waits for it with
    // a time limit instead of checking once.
    EXPECT_TRUE(Testing::pumpUntil([&] { return panel.model().getCurrentChord() == panel.chordOf(panel.clips[2]); }));

    // A preview is taken with live off; a live chord and a bound key are taken just when live is
    // on.
    const struct
    {
        RequestKind state;
        bool live;
        bool isTaken;
    } cases[] {
        { RequestKind::liveChord, false, false }, { RequestKind::boundKey, false, false },
        { RequestKind::preview, false, true },    { RequestKind::liveChord, true, true },
        { RequestKind::boundKey, true, true },
    };

    for (const auto& [state, isLive, isTaken] : cases)
    {
        // Puts the first chord back, so that a chord taken in the case before cannot pass for one
        // taken in this case.
        panel.select(panel.clips[0]);
        panel.set(Ids::suggestLive, isLive);

        // Calls the observer's method directly, which lets each case choose its request kind
        // without playing anything.
        auto& observer = static_cast<Playback::LivePlaybackEngine::Observer&>(panel.model());
        observer.livePlaybackChanged(panel.arrangement().getUid(), panel.master().getUid(), panel.clips[1], state);

        EXPECT_EQ(panel.model().getCurrentChord() == panel.chordOf(panel.clips[1]), isTaken)
            << static_cast<int>(state) << " live " << isLive;
    }
}

// Flats come back under their sharp names, so "Ebm7" reads "D# min7". Text that names no chord
// gives the triad on the scale's root, here D major.
TEST(SuggestModel, TakesAChordByNameOrElseTheFirstTriadOfTheScale)
{
    SuggestPanel panel;
    panel.selectScale("D Major scale");

    const struct
    {
        const char* text;
        const char* chord;
    } cases[] { { "Ebm7", "D# min7" }, { "F#", "F# maj" }, { "no chord", "D maj" } };

    for (const auto& [text, chord] : cases)
    {
        panel.model().setChordFromText(text);
        EXPECT_EQ(describe(panel.model().getCurrentChord()), chord) << text;
    }

    panel.model().setChordFromText("  ");
    EXPECT_EQ(describe(panel.model().getCurrentChord()), "D maj");
}

TEST(SuggestModel, WorksOnlyWhileThePanelIsOpenAndThenAllAtOnce)
{
    SuggestPanel panel;
    panel.set(Ids::suggestOpen, 0);
    // Closing the panel is not what is measured, so the count starts after it.
    panel.notifications = 0;

    // Taken while closed, to compare with the rows before and after the panel opens again.
    const auto suggestions = SuggestPanel::clipUidsOf(panel->getSuggestArrangement());
    const auto variations = SuggestPanel::clipUidsOf(panel->getVariationsArrangement());

    panel.selectScale("G Major scale");
    panel.set(Ids::suggestDiscoverFilter, 2);
    panel.set(Ids::suggestVoicing, 2);
    panel.select(panel.clips[1]);
    panel.tick();

    EXPECT_EQ(panel.notifications, 0);
    EXPECT_EQ(SuggestPanel::clipUidsOf(panel->getSuggestArrangement()), suggestions);
    EXPECT_EQ(SuggestPanel::clipUidsOf(panel->getVariationsArrangement()), variations);

    panel.set(Ids::suggestOpen, 1);
    panel.tick();
    // The second tick must find nothing left to do: four changes made while closed give one
    // notification, not four and not one for each tick.
    panel.tick();

    EXPECT_EQ(panel.notifications, 1);
    EXPECT_EQ(panel.lastNotifiedChord, panel.chordOf(panel.clips[1]));
    EXPECT_NE(SuggestPanel::clipUidsOf(panel->getSuggestArrangement()), suggestions);
    // The chord selected while closed was remembered: clips[1] holds G major, and it leads the
    // variations.
    EXPECT_EQ(describe(panel.variations().front()), "G maj");
}

TEST(SuggestModel, RefreshesOnlyForAChangeThatMatters)
{
    SuggestPanel panel;
    panel.notifications = 0;

    // Live decides which played chords are taken, not which are offered, so switching it on and
    // off must not rebuild the rows.
    panel.set(Ids::suggestDiscoverFilter, 0);
    panel.set(Ids::suggestLive, 1);
    panel.set(Ids::suggestLive, 0);
    panel.tick();
    EXPECT_EQ(panel.notifications, 0);

    panel.set(Ids::suggestMinimizeMovement, 1);
    panel.tick();
    EXPECT_EQ(panel.notifications, 1);
}

TEST(SuggestModel, ATakenChordResetsTheOffsetsAndIsAnnouncedAlsoWhileClosed)
{
    SuggestPanel panel;
    auto announced = 0;
    panel.model().onCurrentChordChanged = [&announced] { ++announced; };

    // Values other than zero, so that a reset can be seen.
    panel.set(Ids::suggestOctaves, 2);
    panel.set(Ids::suggestSemitones, -5);
    panel.set(Ids::suggestOpen, 0);
    panel.select(panel.clips[2]);
    panel.tick();

    // The callback comes although the panel is closed, but the offsets keep their values until a
    // tick runs with the panel open.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(panel.get(Ids::suggestOctaves), 2.0f);

    panel.set(Ids::suggestOpen, 1);
    panel.tick();
    EXPECT_EQ(panel.get(Ids::suggestOctaves), 0.0f);
    EXPECT_EQ(panel.get(Ids::suggestSemitones), 0.0f);

    // Typed text changes the chord without the callback. The octave is set before the tick, so a
    // reset still waiting would show as 0 there.
    panel.model().setChordFromText("F");
    panel.set(Ids::suggestOctaves, 1);
    panel.tick();
    EXPECT_EQ(announced, 1) << "a typed chord keeps the offsets";
    EXPECT_EQ(panel.get(Ids::suggestOctaves), 1.0f);
}

TEST(SuggestModel, WritesEachSuggestionAsAOneBarClipNamedByItsChordAndRecordsNothing)
{
    SuggestPanel panel;
    panel.select(panel.clips[0]);
    // Building the panel and selecting may have left steps to undo; from here only the refresh
    // could add one.
    panel.undoManager.clearUndoHistory();
    panel.tick();

    for (const auto& row : { panel->getSuggestArrangement(), panel->getVariationsArrangement() })
    {
        const auto uids = SuggestPanel::clipUidsOf(row);
        ASSERT_FALSE(uids.empty());

        for (std::size_t index = 0; index < uids.size(); ++index)
        {
            const auto& track = *row->getMasterTrack();
            // Clips lie end to end in the order of their starts: index 0 at 0, index 1 at 3840,
            // index 2 at 7680.
            EXPECT_EQ(track.getClipStart(uids[index]), static_cast<double>(index) * 3840.0);
            EXPECT_EQ(track.getClipLength(uids[index]), 3840.0);
            EXPECT_EQ(row->getClip(uids[index])->getName(),
                      row->getNoteSequence(uids[index])->getChord()->getChord(true)->getName().toStdString());
        }

        EXPECT_EQ(row->getClips().size(), uids.size()) << "the clips of the last refresh are gone";
    }

    EXPECT_FALSE(panel.undoManager.canUndo());
}

TEST(SuggestModel, TheDiceForgetsTheChordAndOffersAnExploreSetInTheKey)
{
    SuggestPanel panel;
    panel.selectScale("E Minor scale");
    panel.select(panel.clips[0]);
    panel.tick();
    panel.notifications = 0;

    // Leaves no selected clip behind the chord that is about to be forgotten.
    panel->getClipSelection().clearSelection(UI::Utility::SelectionGesture::finished);
    panel.model().clearDiscover();

    EXPECT_EQ(panel.model().getCurrentChord(), nullptr);
    // No tick is needed: clearDiscover() notifies before it returns, with a null chord.
    EXPECT_EQ(panel.notifications, 1);
    EXPECT_EQ(panel.lastNotifiedChord, nullptr);

    // By their keys: a clip names its chord anew from them, which for some chords gives another name.
    const auto keysOf = [](const ChordList& chords)
    {
        std::vector<std::vector<int>> keys;
        for (const auto& chord : chords)
            keys.push_back(chord->getMidiPitches());
        return keys;
    };

    const auto scale = scaleNamed("E Minor scale");
    const auto shown = keysOf(panel.discover());
    auto isAnExploreSet = false;

    // Which set was offered is not known here, so each one is moved into the key in turn and
    // compared with the row, chord by chord and key by key.
    for (const auto& set : panel->getChordSetLibrary().getCatalogue().getExploreSets())
    {
        auto chords = set->getChords(Core::MusicTheory::defaultOctave);
        // One distance for the whole set, measured from its first chord to the scale's root. It
        // must be worked out before the loop below replaces that chord.
        const auto semitones = getTranspositionToRoot(scale->isMinor(), scale->getRoot(), chords.front());

        for (auto& chord : chords)
            chord = chord->createTransposed(semitones);

        isAnExploreSet = isAnExploreSet || keysOf(chords) == shown;
    }

    EXPECT_TRUE(isAnExploreSet) << describe(panel.discover());
}

TEST(SuggestModel, IsBuiltAgainByARestoreWithItsSettingsAndItsKeysBound)
{
    SuggestPanel panel;
    // The first element spells out std::pair, which gives the others their type.
    const auto settings = { std::pair { Ids::suggestDiscoverFilter, 3 },
                            { Ids::suggestLive, 1 },
                            { Ids::suggestMinimizeMovement, 1 },
                            { Ids::suggestVoicing, 6 },
                            { Ids::bindZone, static_cast<int>(Bind::Zone::suggestDiscover) } };

    for (const auto& [id, value] : settings)
        panel.set(id, value);

    // Keys are bound some time after the zone is set. Waiting here makes sure that there were
    // bound keys before the restore.
    EXPECT_TRUE(Testing::pumpUntil([&] { return !panel->getBindModel().getBoundKeys().empty(); }));

    // Kept for its address alone; it is not dereferenced after the restore.
    const auto* before = &panel.model();
    const auto oldSuggestions = panel->getSuggestArrangement()->getUid();
    panel.restore(panel.save());

    ASSERT_NE(&panel.model(), before);
    EXPECT_NE(panel->getSuggestArrangement()->getUid(), oldSuggestions);
    EXPECT_EQ(panel.model().getDiscoverFilter(), Model::DiscoverFilter::adventurous);
    EXPECT_TRUE(panel.model().isLive());
    EXPECT_TRUE(panel.model().getMinimizeMovement());
    EXPECT_EQ(panel.model().getVariationVoicing(), 6);

    // A lambda, because the count must be read again at each poll and once more for the failure
    // message.
    const auto keys = [&] { return panel->getBindModel().getBoundKeys().size(); };
    EXPECT_TRUE(Testing::pumpUntil([&] { return keys() == panel->getSuggestArrangement()->getClips().size(); }))
        << keys();
}

TEST(SuggestModel, KeyswitchesChooseTheVoicingOnTheVariationsPage)
{
    SuggestPanel panel;
    panel.set(Ids::suggestPage, 1);
    panel->getKeyboardStateManager().setKey(38, KeyLayer::triggerKey, true);

    // Note on and note off go through separate blocks, so each press is complete before the
    // parameter is read.
    const auto press = [&]
    {
        panel.runBlock(juce::MidiMessage::noteOn(1, 38, 1.0f));
        panel.runBlock(juce::MidiMessage::noteOff(1, 38));
    };

    // The same key switches its voicing on and off again: the first press gives 3, the second 0.
    for (const auto voicing : { 3.0f, 0.0f })
    {
        press();
        EXPECT_EQ(panel.get(Ids::suggestVoicing), voicing);
    }

    // Waits until the processor reports the edit mode; the press that gave 3 from 0 before must
    // now leave 0.
    panel.select(panel.clips.front());
    panel.set(Ids::editChordMode, 1);
    ASSERT_TRUE(Testing::pumpUntil([&] { return panel->isEditingChord(); }));
    press();
    EXPECT_EQ(panel.get(Ids::suggestVoicing), 0.0f) << "not while a chord is edited";
}
} // namespace
} // namespace Orvanta::Suggest
