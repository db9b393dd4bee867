/*
 * Checks that an empty clip below the master track plays the chords above it, cut to its own span,
 * and that edits, undos, loads and refreshes keep it up to date. Tests change master clips and
 * compare what a follower plays with the expected notes, or with what it plays after filling on
 * its own through reapplyTransforms. A refresh may share one clip's fill with others over the same
 * span, so many cases change a chord between two fills. Refills wait for the end of a transaction,
 * or for the next message while an edit stays open, which is why the order of reads, scope ends
 * and pumped messages matters.
 */
#include "core/sequencer/clips/SequenceFixture.h"

#include "core/music_theory/Note.h"
#include "core/sequencer/transforms/MasterTransform.h"
#include "core/sequencer/transforms/ScopedGlobalChangeFlag.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "support/MessageLoop.h"

#include <set>
#include <tuple>

namespace Orvanta::Testing
{
// The master track starts with key 60 in the first bar and 67 in the second. Followers are placed
// on a separate, empty track, so what that track renders comes from them alone.
class FollowingTheMaster : public SequenceFixture
{
protected:
    Keys heardAt(double time) const { return keysAt(render(track), time); }

    /** Chords of one key each, from 40 up, a bar each after the first two. */
    std::vector<Uid> addRisingChords()
    {
        // With 32 chords the keys run from 40 to 71, and they fill bars 2 to 33, counted from 0.
        std::vector<Keys> keys;

        for (int index = 0; index < numChords; ++index)
            keys.push_back({ static_cast<std::uint8_t>(40 + index) });

        return addChords(keys);
    }

    static constexpr int numChords = 32;
    const std::vector<Uid> chords = addChords({ { 60 }, { 67 } });
    Track& track = addTrack();
};

TEST_F(FollowingTheMaster, AnEmptyClipPlaysTheChordsAboveItCutToFit)
{
    const auto uid = addFollower(track, 0.0, 2 * bar);
    EXPECT_EQ(render(track), (PlayedNotes { { 0.0, 60, bar }, { bar, 67, bar } }));

    track.setClipStart(uid, bar / 2, userEdit);
    // Times count from the clip's start. Beginning half a bar in, the clip has half a bar left of
    // the first chord, and the second, at one bar on the track, starts at bar / 2.
    EXPECT_EQ(played(sequence(uid)), (PlayedNotes { { 0.0, 60, bar / 2 }, { bar / 2, 67, bar } }));

    track.setClipLength(uid, bar / 2, userEdit);
    EXPECT_EQ(played(sequence(uid)), (PlayedNotes { { 0.0, 60, bar / 2 } }));
}

// The follower covers bars 1 and 2, counted from 0, and the keys are read at the start of each. An
// edit here must amount to one undo step, because a single undo has to bring back the lone 67
// before the next case starts.
TEST_F(FollowingTheMaster, EveryChangeAboveAClipAndItsUndoIsFollowed)
{
    const auto distant = addChord({ 72 }, 8 * bar, bar);
    addFollower(track, bar, 2 * bar);

    const struct
    {
        const char* name;
        std::function<void()> edit;
        Keys first;
        Keys second;
    } cases[] {
        { "chord", [&] { sequence(chords[1]).setChord(aMinor, userEdit); }, aMinor, {} },
        { "modifier", [&] { turn(transformOf<Octaves>(chords[1]), "octave", 1.0f); }, { 79 }, {} },
        { "add", [&] { addChord({ 65 }, 2 * bar, bar); }, { 67 }, { 65 } },
        { "delete", [&] { arrangement().deleteClip(chords[1], userEdit); }, {}, {} },
        { "move away", [&] { master().setClipStart(chords[1], 5 * bar, userEdit); }, {}, {} },
        { "move in", [&] { master().setClipStart(distant, 2 * bar, userEdit); }, { 67 }, { 72 } },
        { "resize", [&] { master().setClipLength(chords[1], 2 * bar, userEdit); }, { 67 }, { 67 } },
    };

    for (const auto& [name, edit, first, second] : cases)
    {
        edit();
        EXPECT_EQ(heardAt(bar), first) << name;
        EXPECT_EQ(heardAt(2 * bar), second) << name;

        undo();
        EXPECT_EQ(render(track), (PlayedNotes { { bar, 67, bar } })) << name;
    }
}

TEST_F(FollowingTheMaster, AClipFollowsTheChordAndNotThePatternThatPlaysIt)
{
    const auto follower = addFollower(track, 0.0, bar);
    sequence(chords[0]).setChord(cMajor, userEdit);

    const auto uid = project.createGlobalTransform<Arpeggio::Transform>(userEdit, Arpeggio::PatternType::up,
                                                                        Arpeggio::StepSize::eighth);
    turn(*project.getTransform(uid).lock(), Arpeggio::Transform::Keys::octaveRange, 2.0f);
    // Makes sure that the pattern really runs above: in eighths, two beats are four steps, and the
    // fifth of 60, 64, 67, 72, 76 is 76. The follower plays the plain chord all the same.
    ASSERT_EQ(keysAt(render(master()), 2 * beat), Keys { 76 });
    EXPECT_EQ(keysOf(sequence(follower).getTransformedNotes()), cMajor);

    // A modifier on the master clip is followed, unlike the motion: 60, 64, 67 each drop by 12.
    turn(transformOf<Octaves>(chords[0]), Octaves::Keys::octave, -1.0f);
    EXPECT_EQ(heardAt(0.0), (Keys { 48, 52, 55 }));
}

TEST_F(FollowingTheMaster, AClipFollowsOnlyWhileItHasNoNotes)
{
    auto& follower = sequence(addFollower(track, 0.0, bar));
    follower.createNote({ 40, 110, 0.0, beat }, userEdit);
    // Unrecorded, so that the undo below takes back the drawn note and not this chord. The clip is
    // then empty again and plays the chord as it is now, not as it was when the note was drawn.
    sequence(chords[0]).setChord(gMajor, ActionContext::unrecorded());
    EXPECT_EQ(heardAt(0.0), Keys { 40 });

    undo();
    EXPECT_EQ(heardAt(0.0), gMajor);
}

TEST_F(FollowingTheMaster, AMasterClipLetsGoOfOneThatNoLongerOverlapsIt)
{
    // The first chord now reaches over the second bar, so the clip there plays its own 67 together
    // with the 60. Moved to bar 4, the first no longer overlaps it and its note has to go.
    master().setClipLength(chords[0], 2 * bar, userEdit);
    EXPECT_EQ(keysOf(sequence(chords[1]).getTransformedNotes()), (Keys { 60, 67 }));

    master().setClipStart(chords[0], 4 * bar, userEdit);
    EXPECT_EQ(played(sequence(chords[1])), (PlayedNotes { { 0.0, 67, bar } }));
}

TEST_F(FollowingTheMaster, WhatAClipPlaysNamesTheChordItWasPlayedFromUntilItPlaysAgain)
{
    const auto follower = addFollower(track, 0.0, bar);
    sequence(chords[0]).setChord(cMajor, userEdit);

    const auto rootsOfWhatIsPlayed = [&]
    {
        std::set<int> roots;

        // A note without a chord counts as -1, so a lost link would show up in the set. The roots
        // are 0 for C major and 7 for G major.
        for (const auto& note : sequence(follower).getTransformedNotes())
            roots.insert(note.link != nullptr ? note.link->getRootNote()->getPitch() : -1);

        return roots;
    };

    ASSERT_EQ(rootsOfWhatIsPlayed(), std::set { 0 });

    {
        // The clip below plays again once the change is over. The chord above it has played its new notes by then,
        // and let go of what it played before.
        const ScopedGlobalChangeFlag change(true);
        sequence(chords[0]).setChord(gMajor, userEdit);
        ASSERT_EQ(keysOf(sequence(chords[0]).getTransformedNotes()), gMajor);

        // The follower still plays the old chord, and its notes point to it. What they point to
        // must therefore stay alive although the master clip has let go of it; reading the root
        // would otherwise follow a dangling pointer.
        EXPECT_EQ(keysOf(sequence(follower).getTransformedNotes()), cMajor);
        EXPECT_EQ(rootsOfWhatIsPlayed(), std::set { 0 });
    }

    EXPECT_EQ(rootsOfWhatIsPlayed(), std::set { 7 });
}

TEST_F(FollowingTheMaster, ARestoredClipGoesOnFollowing)
{
    addFollower(track, 0.0, 2 * bar);

    TestDocument restored;
    restored.restore(project.serialize());
    // Uids survive the restore, so one from the old document finds the same chord in the new one.
    // Changing it must reach the follower there, which shows that the links were rebuilt and not
    // just the notes.
    restored.sequence(chords[1]).setChord(aMinor, userEdit);

    EXPECT_EQ(keysAt(restored.renderAll().back(), 0.0), Keys { 60 });
    EXPECT_EQ(keysAt(restored.renderAll().back(), bar), aMinor);
}

/** The clips below the master track as a load's refresh finds them: two over the same span, with an unplaced chord
    between them in the order of the refresh, and a shorter one. The master chord has changed unheard, as in a load. */
class RefreshingTheFollowers : public testing::Test
{
protected:
    /** A change that the chain of the clip it is made to runs, and that nobody hears of. */
    static constexpr auto unheard = ActionContext::unrecorded().withoutNotify();

    /** What a clip plays, with the chord each note names. */
    using Heard = std::vector<std::tuple<double, int, double, const Core::Sequencer::Chord*>>;

    // The clips are created in the order of the members at the end, so the unplaced chord comes
    // between the first and the second follower. The constructor's body runs after that. The
    // second follower gets an arpeggio, which lets a test tell a shared fill from a shared result:
    // it may take the same chords as the first, but must still play its own pattern.
    struct Song : TestDocument
    {
        Song()
        {
            attach<Arpeggio::Transform>(second, Arpeggio::PatternType::up);
            sequence(between).setChord({ 62 }, userEdit);
            sequence(between).setChord({ 64 }, ActionContext::silent());
            sequence(chords[0]).setChord(cMajor, ActionContext::silent());
        }

        /** What the clip plays now, and what its own fill gives it. */
        std::pair<Heard, Heard> heardAndOwn(Uid uid) const
        {
            // Copied before the clip runs its chain again, as that replaces the notes read here.
            auto before = heard(sequence(uid));
            sequence(uid).reapplyTransforms();
            return { std::move(before), heard(sequence(uid)) };
        }

        const std::vector<Uid> chords = addChords({ { 60 }, { 67 } });
        const Uid first = addFollower(addTrack(), 0.0, 2 * bar);
        const Uid between = arrangement().createClip("Between", true, userEdit);
        const Uid second = addFollower(addTrack(), 0.0, 2 * bar);
        const Uid shorter = addFollower(addTrack(), bar, bar);
    };

    static Heard heard(const NoteSequence& sequence)
    {
        Heard notes;

        // The chord pointer is part of the comparison, so two fills with equal keys still differ
        // when their notes name different chords.
        for (const auto& note : sequence.getTransformedNotes())
            notes.emplace_back(note.start, note.key, note.length, note.link);

        std::ranges::sort(notes);
        return notes;
    }

    /** Runs a change from the refresh of the unplaced chord, which comes after the first follower's. */
    class ChangeOnChord final : public NoteSequence::Observer
    {
    public:
        ChangeOnChord(NoteSequence& sequence, std::function<void()> changeToMake)
            : change(std::move(changeToMake)), registration(*this, sequence)
        {
        }

        void onChordChanged(NoteSequence&) override
        {
            // The change is taken out before it runs. It therefore runs once, even where it starts
            // another refresh that announces this chord again.
            if (const auto run = std::exchange(change, nullptr))
                run();
        }

    private:
        std::function<void()> change;
        ScopedObserver<ChangeOnChord, NoteSequence> registration;
    };
};

TEST_F(RefreshingTheFollowers, ClipsOverTheSameSpanPlayWhatTheirOwnFillsGive)
{
    Song song;
    song.arrangement().refreshChords();
    EXPECT_EQ(keysAt(render(*song.arrangement().getTracks()[1]), 0.0), cMajor);

    for (const auto uid : { song.first, song.second, song.shorter })
    {
        const auto [refreshed, own] = song.heardAndOwn(uid);
        EXPECT_EQ(refreshed, own) << uid;
        EXPECT_TRUE(std::ranges::none_of(own, [](const auto& note) { return std::get<3>(note) == nullptr; })) << uid;
    }

    // Every clip that drew on a chord hears that it went.
    Song moved;
    moved.arrangement().refreshChords();
    moved.master().setClipStart(moved.chords[1], 5 * bar, userEdit);

    for (const auto uid : { moved.first, moved.second, moved.shorter })
    {
        const auto [told, own] = moved.heardAndOwn(uid);
        EXPECT_EQ(told, own) << uid;
    }
}

// The first follower has filled when the change comes, and the second, over the same span, has
// not. Whatever was kept from the first is out of date by then, even if the change is made without
// notice, and the second must play the chords as they now stand.
TEST_F(RefreshingTheFollowers, AChangeAboveDuringTheRefreshReachesTheClipsRefreshedAfterIt)
{
    const struct
    {
        const char* name;
        std::function<void(Song&)> change;
    } cases[] {
        { "chord", [](Song& song) { song.sequence(song.chords[1]).setChord({ 72 }, userEdit); } },
        { "chord unheard", [](Song& song) { song.sequence(song.chords[1]).setChord({ 72 }, unheard); } },
        { "moved unheard", [](Song& song) { song.master().setClipStart(song.chords[1], 5 * bar, unheard); } },
        { "resized unheard", [](Song& song) { song.master().setClipLength(song.chords[0], bar / 2, unheard); } },
        { "chord while the runs are held",
          [](Song& song)
          {
              // The hold ends with this lambda, so the delayed runs are released before the
              // refresh moves on to the second follower.
              const Project::ChainRunHold hold(song.project);
              song.sequence(song.chords[1]).setChord({ 72 }, unheard);
          } },
        { "deleted", [](Song& song) { song.arrangement().deleteClip(song.chords[1], userEdit); } },
        { "added unheard",
          [](Song& song)
          {
              const auto uid = song.arrangement().createClip("Added", true, unheard);
              song.sequence(uid).setChord({ 74 }, unheard);
              song.master().attachClip(uid, 1.5 * bar, bar / 4, unheard);
          } },
        { "refreshed again",
          [](Song& song)
          {
              song.sequence(song.chords[1]).setChord({ 72 }, unheard);
              song.arrangement().refreshChords();
          } },
    };

    for (const auto& [name, change] : cases)
    {
        Song song;
        // Declared after the song, so that it stops observing before the song is destroyed.
        const ChangeOnChord changer(song.sequence(song.between), [&] { change(song); });
        song.arrangement().refreshChords();

        const auto [refreshed, own] = song.heardAndOwn(song.second);
        EXPECT_EQ(refreshed, own) << name;
    }
}

TEST_F(RefreshingTheFollowers, AFillKeptByTheClipBeingRefreshedIsTakenOnlyWhileItHolds)
{
    // As a refresh would run them: the clip being refreshed fills, a change is made, it fills again, more may change,
    // and a clip over the same span fills next. That one has no motion, which would play a key given twice once.
    const struct
    {
        const char* name;
        std::function<void(Song&)> before;
        std::function<void(Song&)> after;
    } cases[] {
        { "also placed above, where it follows itself",
          [](Song& song) { song.master().attachClip(song.first, 0.0, 2 * bar, unheard); }, [](Song&) {} },
        { "another master track, its chord moved unheard",
          [](Song& song)
          {
              song.arrangement().deleteTrack(song.master().getUid(), userEdit);
              song.arrangement().createTrack({ .isMaster = true }, userEdit);
              song.addChord({ 72 }, 0.0, 2 * bar);
          },
          [](Song& song) { song.master().setClipStart(song.master().getClipUidAt(0.0), bar, unheard); } },
        { "a chord changed while a scope inside lasts", [](Song&) {},
          [](Song& song)
          {
              // This second scope opens and closes inside the outer one. A change made during it
              // must also put an end to what the outer one keeps.
              const MasterTransform::SharedFills inside(song.arrangement(), song.arrangement().getMasterTrack());
              song.sequence(song.chords[1]).setChord({ 72 }, unheard);
          } },
    };

    for (const auto& [name, before, after] : cases)
    {
        Song song;
        auto& refreshed = song.sequence(song.first);
        // Added to a track of its own over the same span as the first follower, which makes it a
        // clip that could take over the kept fill.
        auto& next = song.sequence(song.addFollower(song.addTrack(), 0.0, 2 * bar));
        Heard taken;

        {
            MasterTransform::SharedFills shared(song.arrangement(), song.arrangement().getMasterTrack());
            // Names the clip whose fill may be kept for others. The second fill below comes after
            // the case's first change, so it is the one that could be handed on.
            shared.setRefreshing(song.first, &refreshed);
            refreshed.reapplyTransforms();
            before(song);
            refreshed.reapplyTransforms();
            after(song);
            next.reapplyTransforms();
            // Copied while the scope still lasts. The run after it fills without the scope, and so
            // gives the notes to compare with.
            taken = heard(next);
        }

        next.reapplyTransforms();
        EXPECT_EQ(taken, heard(next)) << name;
    }
}

TEST_F(RefreshingTheFollowers, NothingIsSharedOnceTheRefreshIsOver)
{
    Song song;
    song.arrangement().refreshChords();

    // Collects the keys of the whole first bar, because the second follower plays them one after
    // the other and a single moment would show just one.
    const auto keysInFirstBar = [&](Uid uid)
    {
        std::set<int> keys;

        for (const auto& [start, key, length, chord] : heard(song.sequence(uid)))
            if (start < bar)
                keys.insert(key);

        return keys;
    };

    song.sequence(song.chords[0]).setChord(aMinor, userEdit);
    EXPECT_EQ(keysInFirstBar(song.first), (std::set { 69, 72, 76 }));
    EXPECT_EQ(keysInFirstBar(song.second), (std::set { 69, 72, 76 }));

    // Unheard, the clips below play it when they next fill.
    song.sequence(song.chords[0]).setChord(gMajor, unheard);

    for (const auto uid : { song.first, song.second })
    {
        song.sequence(uid).reapplyTransforms();
        EXPECT_EQ(keysInFirstBar(uid), (std::set { 67, 71, 74 })) << uid;
    }
}

// The rising chords and the fixture's two lie within the follower's 40 bars, so each of the 64
// detaches and attaches concerns it. Inside one transaction they may cost it a single run of its
// chain, which the run counter shows.
TEST_F(FollowingTheMaster, AClipBelowChordsMovedInOneEditPlaysThemAnewOnceAndSoDoesTheUndo)
{
    const auto moved = addRisingChords();
    auto& below = sequence(addFollower(track, 0.0, 40 * bar));
    const auto before = played(below);

    const auto runsOf = [&](const std::function<void()>& edit)
    {
        const auto runsBefore = below.getNumChainRuns();
        edit();
        return below.getNumChainRuns() - runsBefore;
    };

    // As a drop of the whole selection does: every chord taken off, then each placed two bars on.
    const auto dropTwoBarsOn = [&]
    {
        const UndoManager::ScopedTransaction transaction(undoManager, "drop");

        // Taking off the whole selection first frees the places it moves to: the chord at bar 2
        // goes to bar 4, where another one of the selection still lies.
        for (const auto uid : moved)
            master().detachClip(uid, userEdit);

        for (int index = 0; index < numChords; ++index)
            master().attachClip(moved[static_cast<std::size_t>(index)], (index + 4) * bar, bar, userEdit);
    };

    EXPECT_EQ(runsOf(dropTwoBarsOn), 1u);
    // The chords now start at bars 4 to 35, with key 40 on the first and 40 + 31 = 71 on the last.
    // The 34 notes are these 32 and the two of the fixture.
    EXPECT_EQ(heardAt(4 * bar), (Keys { 40 }));
    EXPECT_EQ(heardAt(35 * bar), (Keys { 71 }));
    EXPECT_EQ(keysOf(below.getTransformedNotes()).size(), static_cast<std::size_t>(numChords + 2));

    EXPECT_EQ(runsOf([&] { undo(); }), 1u);
    EXPECT_EQ(played(below), before);
}

TEST_F(FollowingTheMaster, AClipBelowChordsChangedInOneEditPlaysThemAnewOnceAndSoDoesTheUndo)
{
    const auto changed = addRisingChords();
    auto& below = sequence(addFollower(track, 0.0, 40 * bar));
    const auto before = played(below);
    const auto runsBefore = below.getNumChainRuns();

    // As a drag of the edges of every selected chord does: each of them changed in one edit.
    {
        const UndoManager::ScopedTransaction transaction(undoManager, "edges");

        for (int index = 0; index < numChords; ++index)
            sequence(changed[static_cast<std::size_t>(index)])
                .setChord({ static_cast<std::uint8_t>(80 + index) }, userEdit);

        // What reads the clip before the edit is complete hears the chords as they now are.
        EXPECT_EQ(keysAt(render(track), 2 * bar), (Keys { 80 }));
    }

    // Once for the read, once when the edit is complete.
    EXPECT_EQ(below.getNumChainRuns() - runsBefore, 2u);
    EXPECT_EQ(heardAt(2 * bar), (Keys { 80 }));
    // The last chord, index 31, lies at bar 33 and now has key 80 + 31 = 111.
    EXPECT_EQ(heardAt(33 * bar), (Keys { 111 }));

    const auto runsBeforeUndo = below.getNumChainRuns();
    undo();
    EXPECT_EQ(below.getNumChainRuns() - runsBeforeUndo, 1u);
    EXPECT_EQ(played(below), before);
}

TEST_F(FollowingTheMaster, WhatReadsOrCopiesAClipInTheEditThatMovesTheChordsAboveItFindsThemWhereTheyNowAre)
{
    // The chord at bar 1 moves to bar 4, beyond the two bars of this clip, so just the 60 is left.
    // The detach has to fill first as well, or it would freeze the 67 that is no longer above.
    auto& below = sequence(addFollower(track, 0.0, 2 * bar));
    const auto before = played(below);
    const PlayedNotes afterTheMove { { 0.0, 60, bar } };

    const struct
    {
        const char* name;
        std::function<void()> inTheEdit;
    } cases[] {
        { "played", [&] { EXPECT_EQ(played(below), afterTheMove); } },
        { "detached", [&] { below.detachClip(true, userEdit); } },
    };

    for (const auto& [name, inTheEdit] : cases)
    {
        // Lives outside the transaction's scope, as the announcement looked for comes when that
        // scope ends.
        SequenceLog log(below);
        {
            const UndoManager::ScopedTransaction transaction(undoManager, "move");
            master().setClipStart(chords[1], 4 * bar, userEdit);
            inTheEdit();
        }

        // The views hear of it at the end of the edit, though a read came first.
        const auto told = log.take();
        EXPECT_NE(std::ranges::find(told, "changed"), told.end()) << name;
        EXPECT_EQ(played(below), afterTheMove) << name;

        // One undo covers the move and the detach, since both were made in the same transaction.
        undo();
        EXPECT_EQ(played(below), before) << name;
    }
}

TEST_F(FollowingTheMaster, WhileAnEditStaysOpenAClipBelowTheChordsThatItChangesIsToldOnTheNextMessage)
{
    const auto uid = addFollower(track, 0.0, 2 * bar);
    auto& below = sequence(uid);
    const auto wasTold = [](SequenceLog& log)
    {
        const auto told = log.take();
        return std::ranges::find(told, "changed") != told.end();
    };

    // As a drag of a chord does, which keeps its edit open from one message to the next.
    {
        SequenceLog log(below);
        const UndoManager::ScopedEdit drag(undoManager);
        master().setClipStart(chords[1], 4 * bar, userEdit);
        // The move has been made, but its refill waits for a message to be handled, so nothing is
        // announced yet.
        EXPECT_FALSE(wasTold(log));

        pumpPendingMessages();
        EXPECT_TRUE(wasTold(log));
        EXPECT_EQ(played(below), (PlayedNotes { { 0.0, 60, bar } }));
    }

    // A refill still waiting finds the change it was for, its clip or its track gone.
    const auto beforeTheCase = played(below);
    // Each case moves the chord back to bar 1, which leaves a refill waiting, and then removes
    // what it was meant for. The case that undoes the move itself leaves nothing to undo, while
    // the two deletions need one step for the deletion and one for the move.
    const struct
    {
        const char* name;
        std::function<void()> first;
        int stepsToUndo;
    } cases[] {
        { "undone", [&] { undo(); }, 0 },
        { "clip deleted", [&] { arrangement().deleteClip(uid, userEdit); }, 2 },
        { "track deleted", [&] { arrangement().deleteTrack(track.getUid(), userEdit); }, 2 },
    };

    for (const auto& [name, first, stepsToUndo] : cases)
    {
        {
            const UndoManager::ScopedEdit drag(undoManager);
            master().setClipStart(chords[1], bar, userEdit);
            first();
            pumpPendingMessages();
        }

        // Ending the edit can leave more messages behind, so they are handled before the undo and
        // the comparison.
        pumpPendingMessages();
        undo(stepsToUndo);
        // Looks the clip up by its uid again and does not use the earlier reference, because one
        // case deletes the clip and has the undo bring it back.
        EXPECT_EQ(played(sequence(uid)), beforeTheCase) << name;
    }
}

// A host may restore a song while a drag keeps its edit open: the refills of the old song come due at the edit's end.
TEST_F(FollowingTheMaster, ARefillStillWaitingWhenTheSongIsReplacedLeavesTheNewOneAsItCame)
{
    const auto uid = addFollower(track, 0.0, 2 * bar);
    const auto saved = project.serialize();
    const auto asSaved = played(sequence(uid));

    {
        const UndoManager::ScopedEdit drag(undoManager);
        master().setClipStart(chords[1], 4 * bar, userEdit);
        // Replaces the song while the refill from the move is still waiting and the edit is open.
        // The saved state is from before the move, so the 67 must be heard again in the end.
        restore(saved);
    }

    pumpPendingMessages();
    EXPECT_EQ(played(sequence(uid)), asSaved);
}

TEST(APendingRefill, WaitsSafelyForTheDocumentToGo)
{
    // Held by pointer, so that the document can be destroyed before the messages are handled.
    auto document = std::make_unique<TestDocument>();
    const auto chords = document->addChords({ cMajor, gMajor });
    document->addFollower(document->addTrack(), 0.0, 2 * bar);

    {
        // Must end before the document goes, because it refers to the document's undo manager.
        const UndoManager::ScopedEdit drag(document->undoManager);
        document->master().setClipStart(chords[1], 4 * bar, userEdit);
    }

    document.reset();
    // There is nothing left to compare: the test passes if a message still queued for the
    // destroyed document does no harm when it is handled.
    pumpPendingMessages();
}
} // namespace Orvanta::Testing
