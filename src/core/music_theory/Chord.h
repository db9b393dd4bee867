#pragma once

#include "core/music_theory/ChordType.h"
#include "core/music_theory/Note.h"
#include "core/music_theory/Voicing.h"

namespace Orvanta::Core::MusicTheory
{
/** Whether the name of an inverted chord ends in its bass, as in "Cmaj/E". */
enum class SlashBass
{
    hidden,
    shown
};

/** A root and a type, laid out by a voicing, an octave and an inversion as MIDI pitches.

    Copies are independent. Any thread may read a chord, as long as no other changes it. */
class Chord final
{
public:
    /** All that a chord is made of; its MIDI pitches follow from these. The voicing may not be null. */
    struct Fields
    {
        NotePtr root {};
        ChordTypePtr type {};
        NoteList notes {};
        NoteList voicedNotes {};
        VoicingPtr voicing {};
        std::vector<int> relativePitches {};
        int octave = defaultOctave;
        int inversion = 0;
        int transposition = 0;
    };

    /** The type's intervals stacked on the root. Neither may be null. */
    Chord(NotePtr root, ChordTypePtr type, int octave = defaultOctave, int inversion = 0);

    /** Identifies the root and the type of a voicing. Both stay null when it has no pitches. */
    explicit Chord(VoicingPtr voicing, int octave = defaultOctave, int inversion = 0);

    /** The chord of a chord-set entry: fixed pitches are taken as they are, a degree pattern is realised in the scale
        and loses the degrees that the scale lacks. */
    Chord(const ScalePtr& scale, VoicingPtr voicing, int octave, int inversion);

    explicit Chord(Fields fieldsToUse);

    const NotePtr& getRoot() const { return fields.root; }
    const ChordTypePtr& getType() const { return fields.type; }

    /** The notes the chord consists of. An identified chord has all of its type's, also those that were not played. */
    const NoteList& getNotes() const { return fields.notes; }

    /** One note for each voiced pitch. */
    const NoteList& getVoicedNotes() const { return fields.voicedNotes; }

    const VoicingPtr& getVoicing() const { return fields.voicing; }

    /** The voicing's pitches, ascending. */
    const std::vector<int>& getRelativePitches() const { return fields.relativePitches; }

    /** The sounding pitches, ascending. Extreme octaves and inversions can take them outside 0 to 127. */
    const std::vector<int>& getMidiPitches() const { return midiPitches; }

    /** The pitches that the chord would have in another octave. */
    std::vector<int> computeMidiPitches(int octave) const;

    int getOctave() const { return fields.octave; }
    int getInversion() const { return fields.inversion; }
    int getTransposition() const { return fields.transposition; }

    bool isRest() const;

    void setOctave(int octave);

    /** A positive inversion moves that many of the lowest voices up, a negative one the highest voices down. */
    void setInversion(int inversion);

    /** Changes the pitches only: the root, the type and the notes stay. */
    void setVoicing(VoicingPtr voicing);

    /** Moves the chord to that many semitones from where it was made. Other holders of its voicing are unaffected. */
    void transposeTo(int transposition);

    ChordPtr createTransposed(int transposition) const;

    /** The name that the sounding pitches go by, with sharps: "A#maj", "Dm7", "C Unison", "Rest". */
    juce::String getName(SlashBass bass = SlashBass::hidden) const;

    /** The name spelled to suit a scale, which may be null. */
    juce::String getName(const ScalePtr& scale, SlashBass bass = SlashBass::hidden) const;

    /** The root as the scale spells it or, outside the scale, in the way that gives the plainest chord tones. */
    juce::String spellRoot(const ScalePtr& scale) const;

    /** A chord tone on the letter that its degree has above the spelled root. Empty when the formula has no such tone
        or it would need two accidentals. */
    juce::String spellChordTone(int pitchClass, const juce::String& spelledRoot) const;

private:
    void updatePitches();
    void takeNotesFromVoicing();
    void takeNotesFromDegrees(const Scale& scale);
    void adoptRootAndType(const Chord& match);
    juce::String formatName(const Chord& identified, const ScalePtr& scale, SlashBass bass) const;

    Fields fields;
    std::vector<int> midiPitches;
};
} // namespace Orvanta::Core::MusicTheory
