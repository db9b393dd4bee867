#pragma once

#include "core/music_theory/Note.h"

#include <map>

namespace Orvanta::Core::MusicTheory
{
/** The twelve notes and the rest. A lookup that finds nothing gives null. Immutable; any thread. */
class NotesData final
{
public:
    static constexpr std::array<const char*, numDegrees> letters { "C", "D", "E", "F", "G", "A", "B" };
    static constexpr std::array<int, numDegrees> pitchClassesOfLetters { 0, 2, 4, 5, 7, 9, 11 };

    /** The table of the process, loaded from the compiled-in data on first use. Never null. */
    static const NotesData* getInstance();

    /** Reads a JSON array of notes, skipping those that are incomplete. */
    explicit NotesData(juce::InputStream& json);

    /** The argument is not reduced: anything outside 0 to 11 gives null. */
    NotePtr getNote(int pitchClass) const;

    /** "D", "C#/Db", "C#" or "Db", but not "B#". Case matters. */
    NotePtr getNote(const juce::String& name) const;

    NotePtr getNote(const juce::Uuid& uuid) const;

    /** The note of any MIDI pitch or offset from C. */
    const NotePtr& getNoteOfPitch(int pitch) const { return notesByPitch[pitchClassIndex(pitch)]; }

    /** In the order of the pitches. */
    NoteList getNotesOfPitches(const std::vector<int>& pitches, Repeats repeats) const;

    /** From C upwards, without the rest. */
    const NoteList& getNotes() const { return notes; }
    int getNumNotes() const { return static_cast<int>(notes.size()); }

    const NotePtr& getRestNote() const { return restNote; }

    /** Counts whole octaves from pitch 0, so 60 gives 5. Chords and scales count as octaveOfMidiPitch() does. */
    static constexpr int getOctave(int pitch) { return floorDivide(pitch, semitonesPerOctave); }

    /** The position in letters of the letter that a spelled note begins with, or -1. */
    static int indexOfLetter(const juce::String& spelledNote);

private:
    void loadNotes(juce::InputStream& json);

    NoteList notes;
    NotePtr restNote;
    std::array<NotePtr, semitonesPerOctave> notesByPitch;
    std::map<juce::String, NotePtr> notesByName;
    std::map<juce::Uuid, NotePtr> notesByUuid;

    JUCE_DECLARE_NON_COPYABLE(NotesData)
};
} // namespace Orvanta::Core::MusicTheory
