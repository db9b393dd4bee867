#pragma once

#include "core/music_theory/Handles.h"
#include "core/music_theory/Pitch.h"

#include <juce_core/juce_core.h>

#include <array>
#include <span>

namespace Orvanta::Core::MusicTheory
{
/** One of the twelve pitch classes, or the rest. NotesData makes each once, so notes compare by handle.
    Immutable; any thread. */
class Note final
{
public:
    static constexpr int restPitch = -1;

    struct Definition
    {
        juce::Uuid uuid = juce::Uuid::null();
        int pitch = restPitch;
        bool isAccidental = false;
        juce::String name {};
        juce::String flatName {};
        juce::String sharpName {};
    };

    explicit Note(Definition definitionToUse);

    const juce::Uuid& getUuid() const { return definition.uuid; }

    /** The pitch class, 0 to 11 from C, or restPitch. */
    int getPitch() const { return definition.pitch; }

    /** True for the five black keys. */
    bool isAccidental() const { return definition.isAccidental; }

    /** "D" for a natural, "C#/Db" for an accidental. */
    const juce::String& getName() const { return definition.name; }

    /** "Db" for C#/Db; the plain name of a natural. */
    const juce::String& getFlatName() const;

    /** "C#" for C#/Db; the plain name of a natural. */
    const juce::String& getSharpName() const;

    /** The shorter way round to the other note, 0 to 6 semitones. */
    int getDistanceTo(const Note& other) const;

    /** The way up to the other note, 0 to 11 semitones. */
    int getIntervalTo(const Note& other) const { return pitchClassOf(other.getPitch() - getPitch()); }

    /** This note written on a letter: B from "C" is "Cb". Any text but a letter from A to G comes back unchanged. */
    juce::String spellFrom(const juce::String& letter) const;

    /** The same for the letter at a position counted from C, which wraps round after B. */
    const juce::String& spellFrom(int letterIndex) const;

private:
    const Definition definition;
    std::array<juce::String, numDegrees> spellingsByLetter;

    JUCE_DECLARE_NON_COPYABLE(Note)
};

/** Whether a list of notes made from pitches holds a note again for each octave it sounds in. */
enum class Repeats
{
    skip,
    keep
};

/** The pitch classes of the notes; the rest has none. */
PitchClassSet pitchClassesOf(std::span<const NotePtr> notes);
} // namespace Orvanta::Core::MusicTheory
