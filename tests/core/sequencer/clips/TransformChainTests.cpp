/*
 * Exercises the chain of transforms attached to a sequence: the order it settles into, what it
 * announces, and what detaching, undoing and restoring do to the notes it plays. Idle transforms
 * serve where just the type matters, and real modifiers where the resulting keys, times or
 * velocities are checked. Calling detachClip(true) freezes what a clip plays, and
 * detachClip(false) lets it follow its chain and the chords above again. The tests of it therefore
 * compare the notes before and after each step, and their undo counts rely on how many steps the
 * edits record.
 */
#include "core/sequencer/clips/SequenceFixture.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/modifiers/Timing.h"

namespace Orvanta::Testing
{
using TransformChain = SequenceFixture;

// The same two types sort in opposite ways in a phrase and in a chord: humanize comes before
// velocity in the first and after it in the second. In the last two cases timing acts as a wall.
// Velocity stays behind humanize when timing stands between them, but passes it when timing stands
// in front of both.
TEST_F(TransformChain, SortsItselfByTypeAndByKindOfSequence)
{
    using enum TransformType;
    using Types = std::vector<TransformType>;
    const struct
    {
        bool isChord;
        Types attached;
        Types expected;
    } cases[] {
        { false, { velocity, humanize }, { humanize, velocity } },
        { true, { humanize, velocity }, { velocity, humanize } },
        { false, { divisi, pitch, rhythms, arpeggio }, { rhythms, arpeggio, pitch, divisi } },
        { true, { pitch, rhythms, divisi, voicing }, { voicing, divisi, rhythms, pitch } },
        // Timing has no place among a chord's transforms: nothing passes it in a merge.
        { true, { humanize, timing, velocity }, { humanize, timing, velocity } },
        { true, { timing, humanize, velocity }, { timing, velocity, humanize } },
    };

    for (const auto& [isChord, attached, expected] : cases)
    {
        // A new clip for each case, so that the transforms of one do not mix with those of the
        // next.
        const auto uid = arrangement().createClip("", isChord, userEdit);
        for (const auto type : attached)
            attach<IdleTransform>(uid, type);

        Types types;
        for (const auto& transform : sequence(uid).getAttachedTransformList())
            types.push_back(transform->getTypeIndex());

        EXPECT_EQ(types, expected);
    }
}

TEST_F(TransformChain, TheFrontOnlyDecidesAmongEquals)
{
    const auto first = attach<IdleTransform>(phraseUid, TransformType::voicing).getUid();
    const auto last = attach<IdleTransform>(phraseUid, TransformType::arpeggio).getUid();
    const auto middle = project.createTransform<IdleTransform>(true, userEdit, TransformType::strumming);

    // Attaching to the front puts strumming before arpeggio, with which it shares a rank, but not
    // before voicing, which ranks ahead of both. Of the two motions, getMotionTransform then gives
    // the one that comes first in the chain.
    phrase.attachTransformToBegin(middle, userEdit);
    EXPECT_EQ(phrase.getAttachedTransformUids(), (std::vector { first, middle, last }));
    EXPECT_EQ(phrase.getMotionTransform().lock()->getUid(), middle);
}

TEST_F(TransformChain, RecordsNothingForAUidItCannotUse)
{
    // Created unrecorded, so that an undo step found at the end could only come from the two calls
    // below. One names a uid that no transform was given here, the other a transform that is not
    // attached to the phrase.
    const auto elsewhere = project.createTransform<Octaves>(true, ActionContext::unrecorded());
    phrase.attachTransform(99, userEdit);
    phrase.detachTransform(elsewhere, userEdit);

    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(TransformChain, AnnouncesATransformChangeOnlyWhenItIsHeard)
{
    auto& shift = attach<Octaves>(phraseUid);
    SequenceLog log(phrase);

    // The phrase has no notes yet, so the turn changes nothing that is played and the log stays
    // empty.
    turn(shift, "octave", 1.0f);
    EXPECT_TRUE(log.take().empty());

    addNote(60, 0.0, beat);
    // One octave up: 60 + 12 = 72.
    EXPECT_EQ(keysOf(phrase.getTransformedNotes()), Keys { 72 });
    // Drops the events of adding the note, so that the next take shows the turn alone.
    log.take();

    turn(shift, "octave", 2.0f);
    EXPECT_EQ(log.take(), (SequenceLog::Events { "changed", "reapplied" }));

    phrase.setBatchEditing(true);
    turn(shift, "octave", 3.0f);
    // Still 60 + 24 = 84 from the turn to two octaves, and not 96: while batch editing is on, a
    // turn does not run the chain again.
    EXPECT_EQ(keysOf(phrase.getTransformedNotes()), Keys { 84 });
}

TEST_F(TransformChain, RemovingAllDeletesOnlyWhatNobodyElseUses)
{
    const auto own = attach<Octaves>(phraseUid).getUid();
    const auto shared = attach<Semitones>(phraseUid).getUid();
    const auto global = project.createGlobalTransform<Velocity>(userEdit);
    chord.attachTransform(shared, userEdit);
    phrase.attachGlobalTransforms(userEdit);
    const auto chain = phrase.getAttachedTransformUids();
    ASSERT_EQ(chain.size(), 3u);

    // Empties the phrase's chain, but deletes just the octaves. The semitones are still attached
    // to the chord, and the velocity is global.
    phrase.removeTransforms(userEdit, false);
    EXPECT_TRUE(phrase.getAttachedTransformUids().empty());
    EXPECT_TRUE(project.getTransform(own).expired());
    EXPECT_FALSE(project.getTransform(shared).expired());
    EXPECT_FALSE(project.getTransform(global).expired());

    undo();
    EXPECT_EQ(phrase.getAttachedTransformUids(), chain);
    // Counts the phrase and the chord: the undo attached the surviving transform again and did not
    // make a second one.
    EXPECT_EQ(project.getTransform(shared).lock()->getAttachCount(), 2u);
}

TEST_F(TransformChain, UndoKeepsAMasterTransformThatWasMadeSince)
{
    addChords({ cMajor });
    auto& track = addTrack();
    const auto uid = addFollower(track, 0.0, bar);
    const auto shift = attach<Semitones>(uid).getUid();
    sequence(uid).detachTransform(shift, userEdit);
    track.detachClip(uid, userEdit);

    // The first undo puts the clip back on its track and the later ones go back through the edits
    // of its chain. The chords above must be heard after each of them, so what makes the clip
    // follow the master may not be lost on the way. The semitones were left unturned and do not
    // shift the keys.
    for (int step = 0; step < 3; ++step)
    {
        undo();
        EXPECT_EQ(keysAt(render(track), 0.0), cMajor) << step;
    }
}

TEST_F(TransformChain, ADetachedClipKeepsWhatItWasPlaying)
{
    const auto chords = addChords({ cMajor, gMajor });
    auto& track = addTrack();
    const auto uid = addFollower(track, 0.0, 2 * bar);
    turn(transformOf<Octaves>(uid), "octave", -1.0f);
    const auto before = render(track);

    sequence(uid).detachClip(true, userEdit);
    sequence(chords[0]).setChord(aMinor, userEdit);
    EXPECT_EQ(render(track), before);
    // The base notes go on following the chord above even while the clip is detached; what it
    // plays is kept apart from them.
    EXPECT_EQ(sequence(uid).getBaseNotes().front().key, aMinor.front());

    sequence(uid).detachClip(false, userEdit);
    // Attached again, the clip takes up the new chord and still applies its own octave: 69, 72, 76
    // less 12 gives 57, 60, 64.
    EXPECT_EQ(keysAt(render(track), 0.0), (Keys { 57, 60, 64 }));

    undo();
    EXPECT_EQ(render(track), before);
}

/** Plays the notes of each chord one after the other, off the beat, each as long as its step. */
class OffBeatSteps final : public IdleTransform
{
public:
    OffBeatSteps(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
        : IdleTransform(uid, owner, undoManager, serialize, TransformType::arpeggio)
    {
    }

    bool apply(TransformedNotes& notes) override
    {
        // A beat is 960 long, so an eighth is 480, and steps of 290 fall between the eighths that
        // the humanize cases work with: 290, 580, 870 and so on.
        constexpr double step = 290.0;
        auto start = 0.0;
        TransformedNotes steps;

        for (int repeat = 0; repeat < 3; ++repeat)
            for (auto note : notes)
            {
                // The exchange gives this note the old offset and moves the offset on for the
                // next. It is not reset between repeats, so a chord of three at 0.0 yields nine
                // notes, from 0 to 2320.
                note.start = note.start + std::exchange(start, start + step);
                note.length = step;
                steps.push_back(note);
            }

        // The steps are collected apart because the incoming notes are read three times; adding to
        // them inside the loop would invalidate the iteration.
        notes = std::move(steps);
        return true;
    }
};

TEST_F(TransformChain, ADetachedClipPlaysWhatItsOwnModifiersPlayed)
{
    using Humanize::Mode;
    const auto humanize = [](Mode mode, float depth = 1.0f)
    {
        return [=](TransformChain& test, Uid uid)
        {
            auto& properties = test.transformOf<Humanize::Transform>(uid).getProperties();
            properties.set(Humanize::Transform::Keys::depth, depth, userEdit);
            properties.set(Humanize::Transform::Keys::resolution, static_cast<int>(Arpeggio::StepSize::eighth),
                           userEdit);
            properties.set(Humanize::Transform::Keys::mode, static_cast<int>(mode), userEdit);
        };
    };
    // Clips below the master track start out with these modifiers, but with no semitones.
    const auto turnOwn = [](auto type, const char* id, float value)
    {
        // The std::type_identity argument carries a type and no value. Its nested type names the
        // modifier to look up in the clip's chain.
        return [=](TransformChain& test, Uid uid)
        { turn(test.transformOf<typename decltype(type)::type>(uid), id, value); };
    };
    const auto withSemitones = [](float semitones)
    { return [=](TransformChain& test, Uid uid) { turn(test.attach<Semitones>(uid), "semitones", semitones); }; };
    const auto withTiming = [](float length)
    {
        return [=](TransformChain& test, Uid uid)
        { turn(test.attach<Transforms::Modifiers::Timing>(uid), "timingLength", length); };
    };

    const struct
    {
        const char* name;
        std::vector<std::function<void(TransformChain&, Uid)>> settings;
    } cases[] {
        { "humanized timing", { humanize(Mode::timing) } },
        { "humanized velocity", { humanize(Mode::velocity) } },
        { "humanized timing and velocity", { humanize(Mode::both) } },
        { "swung", { humanize(Mode::swing, 0.7f) } },
        { "half quantized", { humanize(Mode::quantize, 0.5f) } },
        { "an octave up", { turnOwn(std::type_identity<Octaves> {}, "octave", 1.0f) } },
        { "a fourth down", { withSemitones(-5.0f) } },
        { "softer", { turnOwn(std::type_identity<Velocity> {}, "velocity-scale", 0.37f) } },
        { "louder", { turnOwn(std::type_identity<Velocity> {}, "velocity-scale", 1.7f) } },
        { "doubled", { turnOwn(std::type_identity<Velocity> {}, "velocity-scale", 2.0f) } },
        { "shorter", { withTiming(0.55f) } },
        { "all at once",
          { turnOwn(std::type_identity<Octaves> {}, "octave", -1.0f), withSemitones(2.0f),
            turnOwn(std::type_identity<Velocity> {}, "velocity-scale", 1.3f), withTiming(1.35f),
            humanize(Mode::both) } },
    };

    addChords({ cMajor, gMajor });
    // Keys and velocities must match exactly, while starts and lengths may differ by a millionth,
    // which leaves room for rounding when they are worked out again. The size assertion returns
    // from this lambda on a mismatch, and so keeps the loop from reading past the shorter list.
    const auto expectPlays = [](const NoteSequence& sequence, const PlayedNotes& expected, const std::string& when)
    {
        const auto actual = played(sequence);
        ASSERT_EQ(actual.size(), expected.size()) << when;

        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_EQ(actual[i].key, expected[i].key) << when << ", note " << i;
            EXPECT_EQ(actual[i].velocity, expected[i].velocity) << when << ", note " << i;
            EXPECT_NEAR(actual[i].start, expected[i].start, 1.0e-6) << when << ", note " << i;
            EXPECT_NEAR(actual[i].length, expected[i].length, 1.0e-6) << when << ", note " << i;
        }
    };

    for (const auto& [name, settings] : cases)
    {
        // Runs each setting on a plain clip, on one with a motion, and on a chord. The motion
        // matters because the modifiers then work on its steps and not on the notes of the chords
        // above.
        for (const auto& [isChord, motion] : { std::pair { false, false }, { false, true }, { true, false } })
        {
            const auto when = std::string(name) + (motion ? " with a motion" : "") + (isChord ? " in a chord" : "");
            auto& track = addTrack();
            const auto uid =
                arrangement().createClip({ Clip::ContentType::noteSequence }, { .isChord = isChord }, userEdit);
            track.attachClip(uid, 0.0, 2 * bar, userEdit);
            if (motion)
                attach<OffBeatSteps>(uid);

            for (const auto& setting : settings)
                setting(*this, uid);

            auto& clip = sequence(uid);
            const auto before = played(clip);
            // Without notes, the comparisons that follow would pass without checking anything.
            ASSERT_FALSE(before.empty()) << when;

            clip.detachClip(true, userEdit);
            expectPlays(clip, before, when + ", detached");

            clip.detachClip(false, userEdit);
            expectPlays(clip, before, when + ", reattached");

            // The first undo takes back the reattach and the second the detach. The redo then
            // repeats the detach alone, so the clip ends up detached.
            undo();
            expectPlays(clip, before, when + ", reattach undone");
            undo();
            expectPlays(clip, before, when + ", detach undone");
            redo();
            expectPlays(clip, before, when + ", detach redone");
        }
    }
}

TEST_F(TransformChain, UndoOfADetachBringsBackTheNotesAndTheChain)
{
    const auto global = project.createGlobalTransform<Semitones>(userEdit);
    turn(*project.getTransform(global).lock(), "semitones", 2.0f);
    const auto uid = addChord(cMajor, 0.0, bar);
    const auto& motion = attach<IdleTransform>(uid, TransformType::arpeggio);
    auto& placed = sequence(uid);
    const auto chain = placed.getAttachedTransformUids();

    placed.detachClip(true, userEdit);
    EXPECT_TRUE(motion.isBypassed());
    // The kept notes already contain the global shift, and this turn comes on top of them: 60 + 2
    // + 1 = 63, and likewise 67 and 70.
    turn(transformOf<Semitones>(uid), "semitones", 1.0f);
    EXPECT_EQ(keysAt(render(master()), 0.0), (Keys { 63, 67, 70 }));

    // One step for the turn and one for the detach. The chord, the chain and the motion's bypass
    // must come back together, or the clip would play its pattern wrongly once attached.
    undo(2);
    EXPECT_FALSE(placed.isDetached());
    EXPECT_FALSE(motion.isBypassed());
    EXPECT_EQ(placed.getAttachedTransformUids(), chain);
    EXPECT_EQ(placed.getChord()->getMidiPitches(), cMajor);

    redo(2);
    EXPECT_EQ(keysAt(render(master()), 0.0), (Keys { 63, 67, 70 }));
}

TEST_F(TransformChain, NotesEditedInADetachedClipSoundAsDrawn)
{
    auto& track = addTrack();
    const auto uid = addPhrase(track, 0.0, bar, {});
    turn(transformOf<Octaves>(uid), "octave", 1.0f);

    // The octaves stand at +1, yet the drawn 60 is heard as 60 and not as 72. The fixture's
    // phrase, which lies on no track, does shift a note drawn in it.
    const auto note = sequence(uid).createNote({ 60, 110, 0.0, beat }, userEdit).lock();
    sequence(uid).splitNote(note->getUid(), 480.0, userEdit);
    EXPECT_EQ(render(track), (PlayedNotes { { 0.0, 60, 480.0 }, { 480.0, 60, 480.0 } }));

    sequence(uid).detachClip(true, userEdit);
    // Compares pointers: detaching a clip with notes of its own must leave the very same note
    // object in it.
    EXPECT_EQ(sequence(uid).getNote(note->getUid()), note);
}

TEST_F(TransformChain, ADetachedChordKeepsItsPatternThroughARestore)
{
    /** Plays the notes one after the other, and claims to stretch them as a motion's "Length" does. */
    struct Steps final : IdleTransform
    {
        using IdleTransform::IdleTransform;

        bool apply(TransformedNotes& notes) override
        {
            double start = 0.0;
            for (auto& note : notes)
            {
                note.start = std::exchange(start, start + beat);
                note.length = beat;
            }

            return true;
        }

        // Differs from apply on purpose. The pattern is kept with lengths of one beat, and if this
        // ran on it once more, during the detach or the restore, the lengths below would be half a
        // beat.
        void applyToNote(NoteData& note) const override { note.length /= 2.0; }
    };

    chord.setChord(cMajor, userEdit);
    attach<Steps>(chordUid, TransformType::arpeggio);
    chord.detachClip(true, userEdit);

    TestDocument restored;
    restored.restore(project.serialize());
    EXPECT_EQ(played(restored.sequence(chordUid)),
              (PlayedNotes { { 0.0, 60, beat }, { beat, 64, beat }, { 2 * beat, 67, beat } }));
}
} // namespace Orvanta::Testing
