#pragma once

#include "core/music_theory/Note.h"
#include "core/music_theory/ScaleId.h"
#include "core/music_theory/ScaleType.h"

namespace juce
{
class AttributedString;
class Font;
} // namespace juce

namespace Orvanta::Core::MusicTheory
{
/** A scale type on a root: its notes, their degrees and spellings, and its chords. ScalesData makes every one of them.

    A question about something outside the scale is answered with empty text, -1, false or null. The chords handed out
    are the caller's own. Immutable; any thread. */
class Scale final
{
public:
    struct StackedThirds
    {
        NoteList notes;
        std::vector<int> pitches;
    };

    /** What becomes of a diatonic chord whose root has a lower pitch class than the scale's. */
    enum class LowRoots
    {
        keep,
        raise
    };

    Scale(NotePtr rootNote, ScaleTypePtr type);

    const ScaleId& getId() const { return id; }
    const NotePtr& getRoot() const { return root; }
    const ScaleTypePtr& getScaleType() const { return scaleType; }

    /** In degree order, the root first. */
    const NoteList& getNotes() const { return notes; }

    /** "C#/Db Major scale", "Db Major scale" and "C# Major scale". */
    const juce::String& getName() const { return name; }
    const juce::String& getFlatName() const { return flatName; }
    const juce::String& getSharpName() const { return sharpName; }

    bool isHeptatonic() const { return notes.size() == numDegrees; }
    bool isMinor() const { return scaleType->isMinor(); }

    /** The argument is a pitch class and is not reduced: 12 is never contained. */
    bool containsPitch(int pitchClass) const { return indexOfPitch(pitchClass) >= 0; }
    bool containsNote(const NotePtr& note) const;

    /** False when there are no notes. */
    bool containsNotes(const NoteList& notesToFind) const;
    bool containsChord(const ChordPtr& chord) const;

    int countPitchesInScale(const std::vector<int>& midiPitches) const;
    int countPitchesInScale(std::span<const int> midiPitches) const;

    /** How many of the scale's getMidiPitches() another scale contains, counted without making them. */
    int countOwnPitchesIn(const Scale& other, int octave) const;

    /** The position in getNotes(). */
    int indexOfPitch(int pitchClass) const;

    /** "b3", "#4". */
    juce::String getDegreeFormula(int pitchClass) const;

    /** "III" for "b3" and for "3". */
    juce::String getRomanNumeral(int pitchClass) const;

    bool hasRomanNumeral(const juce::String& numeral) const;

    /** The higher note where two share a numeral. */
    NotePtr getNoteForRomanNumeral(const juce::String& numeral) const;

    /** The same by the numeral's number, from 1; 8 is the root again. */
    const NotePtr& getNoteForDegree(int degree) const;

    /** One octave upwards from the root, closed by the root again. */
    std::vector<int> getMidiPitches(int octave) const;

    NotePtr getTritoneNote() const;

    /** The next mode of the family on the same root; null where the family has a gap. */
    ScalePtr getNextModeScale() const;

    /** The semitones, -2 to 2, that take a pitch class to a neighbour in the scale; 0 for one of its own. */
    int getStepIntoScale(int pitchClass) const;

    /** The MIDI pitch that a white key plays when C to B stand for the scale's degrees; -1 for none. */
    int getPitchOfWhiteKey(int midiNote) const;

    /** "Eb" in C Minor, "D#" in B Major. */
    juce::String getSpelledNoteName(int pitchClass) const;

    /** "C, D, Eb, F, G, Ab, Bb". */
    const juce::String& getSpelledNoteNamesText() const { return spelledNoteNamesText; }

    /** The scale's spelling of any note; sharp for one outside it. */
    juce::String spellNote(const NotePtr& note) const;

    /** Every second degree upwards from a note of the scale. Degrees that the scale lacks are left out. */
    StackedThirds stackThirds(const NotePtr& bottom, int count, int octave) const;

    /** The chord of that many stacked thirds; null when the scale lacks one of them. */
    ChordPtr getDiatonicChord(const NotePtr& chordRoot, int count, int octave) const;

    /** The triad on each degree that has one, rising from the scale's root. */
    ChordList getTriads(int octave) const;

    /** The chord of that many thirds on each degree that has one. */
    ChordList getChords(int count, LowRoots lowRoots, int octave) const;

    bool isDiatonicChordMinor(const NotePtr& chordRoot) const;

    /** Every chord of the catalogue on that root that lies inside the scale. */
    ChordList getChordsForRoot(const NotePtr& chordRoot) const;

    /** The chord's degree, in lower case for a minor chord, followed by its quality: "ii 7". Empty without a chord. */
    juce::AttributedString createRomanNumeralLabel(const ChordPtr& chord, const juce::Font& numeralFont,
                                                   const juce::Font& qualityFont) const;

private:
    juce::String textOfDegree(const juce::StringArray& textsInDegreeOrder, int pitchClass) const;

    const ScaleId id;
    const NotePtr root;
    const ScaleTypePtr scaleType;
    const juce::String name, flatName, sharpName;
    const NoteList notes;
    const juce::StringArray spelledNoteNames;
    const juce::String spelledNoteNamesText;

    std::array<int, semitonesPerOctave> indexByPitchClass {};
    std::array<NotePtr, numDegrees> notesByDegree;

    JUCE_DECLARE_NON_COPYABLE(Scale)
};
} // namespace Orvanta::Core::MusicTheory
