/*
 * Follows a chord from the keys it is given to the keys it is heard on: transposed first, then
 * voiced by an inversion, and named from the result. Chords are set directly or placed as clips,
 * and their names, change events, played notes and rendered output are compared with the expected
 * keys. Several cases change the chord or the project scale again afterwards, since the derived
 * chords and names have to follow.
 */
#include "core/sequencer/clips/SequenceFixture.h"

#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/transforms/modifiers/Inversion.h"

namespace Orvanta::Testing
{
using ChordSequence = SequenceFixture;
using Transforms::Modifiers::Inversion;

namespace
{
Core::MusicTheory::ScalePtr scaleNamed(const juce::String& name)
{
    return Core::MusicTheory::ScalesData::getInstance()->getScale(name);
}
} // namespace

TEST(SequencerChord, NamesRestsUnisonsAndChords)
{
    EXPECT_EQ(Chord(Keys {}).getDisplayName(), "Rest");
    EXPECT_TRUE(Chord(Keys {}).matchesNotes({}));
    EXPECT_EQ(Chord(Keys { 48, 60 }).getDisplayName(), "C Unison");
    EXPECT_EQ(Chord(Core::MusicTheory::ChordPtr()).getDisplayName(), "");
}

TEST(SequencerChord, KnowsItsPlaceInTheScaleOnceItHasOne)
{
    Chord dMajor(Keys { 62, 66, 69 });
    EXPECT_EQ(dMajor.getChord(false), nullptr);
    EXPECT_NE(dMajor.getChord(true), nullptr);
    EXPECT_FALSE(dMajor.isRootInScale());

    dMajor.setScale(scaleNamed("C Major scale"));
    EXPECT_NE(dMajor.getChord(false), nullptr);
    EXPECT_TRUE(dMajor.isRootInScale());
    EXPECT_FALSE(dMajor.isDiatonic());
    // D is in C major but the chord's F sharp, key 66, is not: the root belongs, the chord is not
    // diatonic and one note is outside.
    EXPECT_EQ(dMajor.countNotesOutsideScale(), 1);
}

TEST_F(ChordSequence, HoldsOneOpenEndedNoteForEachPitch)
{
    chord.setChord({ 60, 64, 60 }, userEdit);
    const PlayedNotes expected { { 0.0, 60, openEndedLength, 110 }, { 0.0, 64, openEndedLength, 110 } };
    EXPECT_EQ(played(chord), expected);

    // Notes of a chord have no place or length of their own, so a change of start and length alone
    // alters nothing that is played.
    chord.changeDelta(chord.getTransformedNotes(), { .start = beat, .length = beat }, userEdit);
    EXPECT_EQ(played(chord), expected);
}

TEST_F(ChordSequence, AnnouncesANewChordAndItsUndo)
{
    chord.setChord(cMajor, userEdit);
    SequenceLog log(chord);
    const SequenceLog::Events everything { "chord", "slave", "transformed", "changed" };

    chord.setChord(gMajor, userEdit);
    EXPECT_EQ(log.take(), everything);

    undo();
    EXPECT_EQ(log.take(), everything);

    chord.setVelocity(chord.getSortedNotes(), 80, userEdit);
    EXPECT_EQ(log.take(), SequenceLog::Events { "changed" });
}

TEST_F(ChordSequence, IsNamedAfterTransposingAndGetsItsBassFromTheVoicing)
{
    chord.setChord(cMajor, userEdit);
    turn(attach<Semitones>(chordUid), "semitones", 2.0f);
    EXPECT_EQ(chord.getChordName(true), "Dmaj");

    project.setScaleId(scaleNamed("D Major scale")->getId());
    turn(attach<Inversion>(chordUid), "inversion", 1.0f);

    EXPECT_EQ(chord.getChord()->getMidiPitches(), cMajor);
    // Two semitones take 60, 64, 67 to 62, 66, 69, and the inversion then lifts the lowest key an
    // octave, 62 to 74. The chord as entered stays as it was.
    EXPECT_EQ(keysOf(chord.getSlaveChordNotes()), (Keys { 62, 66, 69 }));
    EXPECT_EQ(keysOf(chord.getTransformedChordNotes()), (Keys { 66, 69, 74 }));
    EXPECT_EQ(chord.getChordName(false), "Dmaj");
    EXPECT_EQ(chord.getChordName(true), "Dmaj / F#");
    EXPECT_EQ(phrase.getChordName(true), "");
}

TEST_F(ChordSequence, IsIdentifiedOnTheKeysItIsHeardOnAfterEachChange)
{
    chord.setChord(cMajor, userEdit);
    turn(attach<Semitones>(chordUid), "semitones", 2.0f);
    turn(attach<Inversion>(chordUid), "inversion", 1.0f);
    ASSERT_EQ(chord.getTransformedChord()->getMidiPitches(), (Keys { 66, 69, 74 }));

    // Now transposed to what was voiced before, and voiced anew.
    chord.setChord({ 64, 67, 72 }, userEdit);
    // The second chord transposes to the very keys the first was voiced on, so a voicing kept from
    // the first would show up below as 66, 69, 74 in place of 69, 74, 78.
    EXPECT_EQ(chord.getSlaveChord()->getMidiPitches(), (Keys { 66, 69, 74 }));
    EXPECT_EQ(chord.getTransformedChord()->getMidiPitches(), (Keys { 69, 74, 78 }));
}

TEST_F(ChordSequence, IsSpelledInTheProjectScaleUnlessItHasItsOwn)
{
    auto& placed = sequence(addChord({ 66, 70, 73 }, 0.0, bar));
    EXPECT_EQ(placed.getScaleId(), scaleNamed("C Major scale")->getId());

    project.setScaleId(scaleNamed("Db Major scale")->getId());
    EXPECT_EQ(placed.getChordName(false), "Gbmaj");

    // With a scale of its own the chord stays F sharp when the project moves to A flat major; the
    // same keys were G flat in D flat major.
    placed.setFollowsProjectScale(scaleNamed("B Major scale")->getId(), false);
    project.setScaleId(scaleNamed("Ab Major scale")->getId());
    EXPECT_EQ(placed.getChordName(false), "F#maj");

    placed.setFollowsProjectScale({}, true);
    EXPECT_EQ(placed.getChord()->getScale(), scaleNamed("Ab Major scale"));
}

TEST_F(ChordSequence, PlaysItsNotesLowestFirstOnTheMasterTrack)
{
    Keys inOrder;
    for (const auto& note : sequence(addChord({ 67, 60, 64 }, 0.0, bar)).getTransformedNotes())
        inOrder.push_back(note.key);

    EXPECT_EQ(inOrder, cMajor);
}

TEST_F(ChordSequence, SurvivesTwoNotesOnOneKey)
{
    auto& placed = sequence(addChord(cMajor, 0.0, bar));
    // The middle note moves from 64 to 67, where there is one already, and the rendering has that
    // key once.
    placed.changeDelta({ placed.getSortedNotes()[1] }, { .key = 3 }, userEdit);

    EXPECT_EQ(keysAt(render(master()), 0.0), (Keys { 60, 67 }));
}

TEST_F(ChordSequence, EditingAReshapedChordKeepsWhatIsHeardAndResetsTheModifiers)
{
    const auto uid = addChord(cMajor, 0.0, bar);
    auto& placed = sequence(uid);
    turn(transformOf<Octaves>(uid), "octave", 1.0f);
    const auto chain = placed.getAttachedTransformUids();

    // Looked up when the edit runs, so that it is the lowest note of the chord as the undo of the
    // case before left it.
    const auto lowest = [&] { return TransformedNotes { placed.getSortedTransformedChordNotes().front() }; };
    const struct
    {
        std::function<void()> edit;
        Keys expected;
    } cases[] {
        { [&] {
             placed.createNote({ 83, 110 }, userEdit);
         },
          { 72, 76, 79, 83 } },
        { [&] { placed.deleteChordNotes(lowest(), userEdit); }, { 76, 79 } },
        { [&] { placed.changeDelta(lowest(), { .key = -1 }, userEdit); }, { 71, 76, 79 } },
    };

    for (const auto& [edit, expected] : cases)
    {
        ASSERT_TRUE(placed.isChordDestructive());
        edit();
        EXPECT_EQ(keysAt(render(master()), 0.0), expected);
        EXPECT_FALSE(placed.isChordDestructive());

        undo();
        // A single undo has to bring back both the entered notes and the octave: without the
        // octave, 60, 64, 67 would be heard.
        EXPECT_EQ(keysAt(render(master()), 0.0), (Keys { 72, 76, 79 }));
        EXPECT_EQ(placed.getAttachedTransformUids(), chain);
    }
}

TEST_F(ChordSequence, KeepsEachVelocityThroughARestore)
{
    // Made out of key order and with velocities that differ, so a restore that gave a velocity to
    // the wrong key would be noticed.
    chord.createNote({ 67, 80 }, userEdit);
    chord.createNote({ 60, 100 }, userEdit);
    chord.createNote({ 64, 90 }, userEdit);

    TestDocument restored;
    restored.restore(project.serialize());

    EXPECT_EQ(played(restored.sequence(chordUid)), played(chord));
    EXPECT_EQ(restored.sequence(chordUid).getChordName(false), "Cmaj");
}
} // namespace Orvanta::Testing
