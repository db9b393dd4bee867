#include "core/sequencer/clips/SequenceFixture.h"

#include "core/music_theory/Note.h"
#include "core/sequencer/transforms/ScopedGlobalChangeFlag.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"

#include <set>

namespace Orvanta::Testing
{
class FollowingTheMaster : public SequenceFixture
{
protected:
    Keys heardAt(double time) const { return keysAt(render(track), time); }

    const std::vector<Uid> chords = addChords({ { 60 }, { 67 } });
    Track& track = addTrack();
};

TEST_F(FollowingTheMaster, AnEmptyClipPlaysTheChordsAboveItCutToFit)
{
    const auto uid = addFollower(track, 0.0, 2 * bar);
    EXPECT_EQ(render(track), (PlayedNotes { { 0.0, 60, bar }, { bar, 67, bar } }));

    track.setClipStart(uid, bar / 2, userEdit);
    EXPECT_EQ(played(sequence(uid)), (PlayedNotes { { 0.0, 60, bar / 2 }, { bar / 2, 67, bar } }));

    track.setClipLength(uid, bar / 2, userEdit);
    EXPECT_EQ(played(sequence(uid)), (PlayedNotes { { 0.0, 60, bar / 2 } }));
}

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
    ASSERT_EQ(keysAt(render(master()), 2 * beat), Keys { 76 });
    EXPECT_EQ(keysOf(sequence(follower).getTransformedNotes()), cMajor);

    turn(transformOf<Octaves>(chords[0]), Octaves::Keys::octave, -1.0f);
    EXPECT_EQ(heardAt(0.0), (Keys { 48, 52, 55 }));
}

TEST_F(FollowingTheMaster, AClipFollowsOnlyWhileItHasNoNotes)
{
    auto& follower = sequence(addFollower(track, 0.0, bar));
    follower.createNote({ 40, 110, 0.0, beat }, userEdit);
    sequence(chords[0]).setChord(gMajor, ActionContext::unrecorded());
    EXPECT_EQ(heardAt(0.0), Keys { 40 });

    undo();
    EXPECT_EQ(heardAt(0.0), gMajor);
}

TEST_F(FollowingTheMaster, AMasterClipLetsGoOfOneThatNoLongerOverlapsIt)
{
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
    restored.sequence(chords[1]).setChord(aMinor, userEdit);

    EXPECT_EQ(keysAt(restored.renderAll().back(), 0.0), Keys { 60 });
    EXPECT_EQ(keysAt(restored.renderAll().back(), bar), aMinor);
}
} // namespace Orvanta::Testing
