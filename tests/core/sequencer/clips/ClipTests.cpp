/*
 * Writes note sequences to MIDI, or renders a track, and reads the notes back to see how the
 * window, the end limit and an arpeggio shape them. Further cases cover which property changes
 * count as content and what a clip takes from saved data.
 */
#include "core/sequencer/clips/SequenceFixture.h"

namespace Orvanta::Testing
{
class Clips : public SequenceFixture
{
protected:
    static PlayedNotes write(const NoteSequence& source, const MidiRenderOptions& options)
    {
        juce::MidiMessageSequence midi;
        source.appendNotesToMidiSequence(midi, options);
        return toPlayedNotes(midi);
    }
};

TEST_F(Clips, AChordIsHeldUnlessALimitOrAPatternEndsIt)
{
    chord.setChord({ 60 }, userEdit);
    EXPECT_EQ(write(chord, {}), (PlayedNotes { { 0.0, 60, openEndedLength } }));
    EXPECT_EQ(write(chord, { .endLimit = 1920.0, .velocity = 1.5f }), (PlayedNotes { { 0.0, 60, 1920.0, 127 } }));

    // With an arpeggio at work the note is no longer held but ends after one beat; bypassing it
    // makes the note open-ended again.
    const auto& motion = attach<IdleTransform>(chordUid, TransformType::arpeggio);
    EXPECT_EQ(write(chord, {}), (PlayedNotes { { 0.0, 60, beat } }));

    turn(motion, Transform::Keys::bypass, 1.0f);
    EXPECT_EQ(write(chord, {}), (PlayedNotes { { 0.0, 60, openEndedLength } }));
}

TEST_F(Clips, WritesEachPlayableNoteInTheWindowOnce)
{
    // The window turns time 200 into 100 and cuts the bar-long 60 at 1000, leaving 900. Key 59
    // starts before it, 61 would start right at its end, 200 is no MIDI key, and exact doubles are
    // written once.
    addNote(59, 0.0, bar);
    addNote(60, 200.0, bar);
    addNote(62, 200.0, 300.0);
    addNote(60, 200.0, bar);
    addNote(62, 200.0, 300.0);
    addNote(62, 200.0, 500.0);
    addNote(61, 1100.0, beat);
    addNote(200, 200.0, beat);

    // The two notes of 62 that end apart are both written, and their MIDI pairs each note-off with the later note-on.
    EXPECT_EQ(write(phrase, { .endLimit = 1000.0, .startOffset = 100.0 }),
              (PlayedNotes { { 100.0, 60, 900.0 }, { 100.0, 62, 0.0 }, { 100.0, 62, 300.0 } }));
}

TEST_F(Clips, ANoteIsNotCutByOneDrawnLaterThatEndsWhereItStarts)
{
    // The later note is added first, and the note-off and the next note-on of key 60 fall on the
    // same time, so the off has to be written ahead of the on.
    addNote(60, beat, beat);
    addNote(60, 0.0, beat);

    EXPECT_EQ(write(phrase, { .endLimit = bar }), (PlayedNotes { { 0.0, 60, beat }, { beat, 60, beat } }));
}

TEST_F(Clips, RenderingFromInsideAClipContinuesIt)
{
    auto& track = addTrack();
    addPhrase(track, bar, bar, { { 0.0, 60, beat }, { 0.0, 48, bar }, { 2 * beat, 64, beat } });

    // One beat into the clip, 48 has three beats left, 60 is over and 64 moves from two beats to
    // one.
    EXPECT_EQ(render(track, bar + beat), (PlayedNotes { { 0.0, 48, 3 * beat }, { beat, 64, beat } }));
    EXPECT_EQ(render(track, bar + beat, beat), (PlayedNotes { { 0.0, 48, beat } }));
}

TEST_F(Clips, MutingCountsAsAChangeOfContentAndRenamingDoesNot)
{
    struct Counter final : Clip::Observer
    {
        void onClipContentChanged(Clip&) override { ++changes; }
        int changes = 0;
    } counter;

    auto& clip = *arrangement().getClip(phraseUid);
    const ScopedObserver<Counter, Clip> registration(counter, clip);

    clip.getProperties().set(Clip::Keys::name, std::string("Verse"), userEdit);
    EXPECT_EQ(counter.changes, 0);

    clip.getProperties().set(Clip::Keys::mute, true, userEdit);
    undo();
    EXPECT_EQ(counter.changes, 2);
}

TEST_F(Clips, RestoresNoMoreThanTheDataNames)
{
    addNote(60, 0.0, beat);
    auto saved = arrangement().getClip(phraseUid)->serialize();
    Clip clip(noUid, arrangement(), undoManager, {});

    // A type that differs in its first letter's case is not recognised: the uid is restored and
    // the clip has no sequence.
    saved.set("clipContentType", "NoteSequence");
    runStep(clip.deserialize(saved));
    EXPECT_EQ(clip.getUid(), phraseUid);
    EXPECT_EQ(clip.getNoteSequence(), nullptr);

    saved.set("clipContentType", "noteSequence");
    saved.erase("uid");
    // Now the type is right but the uid is missing, so the data is refused and no content is made.
    EXPECT_FALSE(clip.deserialize(saved));
    EXPECT_EQ(clip.getContentType(), Clip::ContentType::none);
}
} // namespace Orvanta::Testing
