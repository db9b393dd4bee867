/*
 * Edits the notes of a phrase through its own operations and compares what is played by start,
 * key, length and, where it matters, velocity. Several cases also undo, because a step has to give
 * back exactly the notes it clipped, wrapped or removed. Others pin down the uids, which a refused
 * edit does not use up and a restore does not hand out again.
 */
#include "core/sequencer/clips/SequenceFixture.h"

namespace Orvanta::Testing
{
using NoteEditing = SequenceFixture;

TEST_F(NoteEditing, OnlyAChordHoldsOpenEndedNotes)
{
    EXPECT_EQ(addNote(60, 0.0, openEndedLength), nullptr);
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_EQ(addNote(60, 0.0, beat)->getUid(), 1u);

    EXPECT_TRUE(chord.createNote({ 60, 100, 0.0, 480.0 }, userEdit).lock()->isOpenEnded());
}

TEST_F(NoteEditing, MixedEditsUndoAndRedoStepByStep)
{
    const auto note = addNote(60, 0.0, beat);
    const NoteList selection { note };
    const std::function<void()> edits[] {
        [&] { phrase.changeDelta(selection, { .key = 2, .start = 0.1 }, userEdit); },
        [&] { phrase.setVelocity(selection, 50, userEdit); },
        [&] { phrase.splitNote(note->getUid(), 480.0, userEdit); },
        [&] { phrase.copySelection(selection, userEdit); },
        [&] { phrase.deleteSelection(selection, userEdit); },
    };

    std::vector<PlayedNotes> history { played(phrase) };
    for (const auto& edit : edits)
    {
        edit();
        ASSERT_NE(played(phrase), history.back());
        history.push_back(played(phrase));
    }

    // The condition reads the index before lowering it, so the steps run from 4 to 0, and entry 4
    // holds the notes from before the fifth edit.
    for (auto step = std::size(edits); step-- > 0;)
    {
        undo();
        EXPECT_EQ(played(phrase), history[step]) << step;
    }

    for (std::size_t step = 1; step < history.size(); ++step)
    {
        redo();
        EXPECT_EQ(played(phrase), history[step]) << step;
    }
}

TEST_F(NoteEditing, DeltasWrapKeysAndClampVelocities)
{
    const NoteList notes { phrase.createNote({ 250, 120, 0.0, beat }, userEdit).lock() };

    // Keys wrap at 256, so 250 plus 12 gives 6, while the velocity of 120 plus 20 stops at 127.
    phrase.changeDelta(notes, { .key = 12, .velocity = 20 }, userEdit);
    EXPECT_EQ(played(phrase), (PlayedNotes { { 0.0, 6, beat, 127 } }));

    phrase.changeDelta(notes, { .velocity = -128 }, userEdit);
    // The floor is 1, since a note-on with velocity 0 means a note-off in MIDI.
    EXPECT_EQ(notes[0]->velocity, 1);

    undo(2);
    // Taking the delta off again would give a velocity of 107, so the undo has to restore the old
    // value itself.
    EXPECT_EQ(played(phrase), (PlayedNotes { { 0.0, 250, beat, 120 } }));
}

TEST_F(NoteEditing, UndoingTheDeletionOfAnAbsentNoteAddsNothing)
{
    const NoteList notes { addNote(60, 0.0, beat) };
    phrase.deleteSelection(notes, userEdit);
    phrase.deleteSelection(notes, userEdit);

    // This takes back the second deletion, which removed nothing, so the note must not return.
    undo();
    EXPECT_TRUE(played(phrase).empty());
}

TEST_F(NoteEditing, SplitsOnlyStrictlyInsideANote)
{
    const auto uid = addNote(60, 0.0, beat)->getUid();

    // Both ends are refused, and so is the last double below the end, which would leave a piece of
    // almost no length.
    for (const auto time : { -1.0, 0.0, beat, std::nextafter(beat, 0.0), 1000.0 })
        EXPECT_EQ(phrase.splitNote(uid, time, userEdit), noUid) << time;

    EXPECT_EQ(phrase.splitNote(uid, 480.0, userEdit), uid + 1);
    EXPECT_EQ(played(phrase), (PlayedNotes { { 0.0, 60, 480.0 }, { 480.0, 60, 480.0 } }));
}

TEST_F(NoteEditing, ClearsARangeOnOneKey)
{
    addNote(60, 0.0, 240.0);
    addNote(60, 240.0, 720.0);
    addNote(62, 0.0, beat);

    phrase.clearKeyRange(0.0, 480.0, 60, userEdit);
    EXPECT_EQ(played(phrase), (PlayedNotes { { 0.0, 62, beat }, { 480.0, 60, 480.0 } }));

    phrase.clearKeyRange(240.0, 240.0, 62, userEdit);
    EXPECT_EQ(played(phrase), (PlayedNotes { { 0.0, 62, 240.0 }, { 480.0, 60, 480.0 } }));
}

TEST_F(NoteEditing, CopiesARangeOverWhatIsInTheWay)
{
    const auto& source = sequence(addPhrase(
        addTrack(), 0.0, bar, { { 0.0, 59, bar }, { 100.0, 60, 100.0 }, { 300.0, 62, 900.0 }, { 600.0, 64, 50.0 } }));
    addNote(60, 900.0, 150.0);

    // Takes the source from 100 up to 600, not a length of 600: 59 began before and 64 starts at
    // the end, so neither comes, and 62 is cut to 300. The note already at 900 gives way at 1000,
    // where the copy lands.
    phrase.copyNotesFrom(source, 100.0, 1000.0, 600.0, std::nullopt, userEdit);
    EXPECT_EQ(played(phrase), (PlayedNotes { { 900.0, 60, 100.0 }, { 1000.0, 60, 100.0 }, { 1200.0, 62, 300.0 } }));

    undo();
    phrase.copyNotesFrom(source, 300.0, 0.0, std::nullopt, 250.0, userEdit);
    EXPECT_EQ(played(phrase), (PlayedNotes { { 0.0, 62, 250.0 }, { 900.0, 60, 150.0 } }));
}

TEST_F(NoteEditing, TakesOnlyCompleteNotesFromARecording)
{
    juce::MidiMessageSequence midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, juce::uint8 { 90 }), 100.0);
    midi.addEvent(juce::MidiMessage::noteOff(1, 60), 400.0);
    midi.addEvent(juce::MidiMessage::noteOn(1, 62, juce::uint8 { 90 }), 100.0);
    midi.addEvent(juce::MidiMessage::noteOff(1, 62), 100.0);
    midi.addEvent(juce::MidiMessage::noteOn(1, 64, juce::uint8 { 90 }), 200.0);
    midi.updateMatchedPairs();

    // 62 has no length and 64 no note-off, so only 60 is taken, shifted from 100 to 50.
    phrase.addNotesFromMidi(midi, -50.0);
    EXPECT_EQ(played(phrase), (PlayedNotes { { 50.0, 60, 300.0, 90 } }));
}

TEST_F(NoteEditing, ARestoredPhraseKeepsItsUidsAndCountsOn)
{
    addNote(60, 0.0, beat);
    phrase.deleteSelection({ addNote(62, 0.0, beat) }, userEdit);
    addNote(64, beat, beat);

    TestDocument restored;
    restored.restore(project.serialize());
    auto& copy = restored.sequence(phraseUid);

    EXPECT_EQ(played(copy), played(phrase));
    EXPECT_EQ(copy.getNote(3)->key, 64);
    // The deleted note had uid 2 and the last one 3, so the count goes on at 4 after the restore.
    EXPECT_EQ(copy.createNote({ 60, 100, 0.0, beat }, userEdit).lock()->getUid(), 4u);
}
} // namespace Orvanta::Testing
