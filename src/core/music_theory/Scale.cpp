/*
 * Lays a scale type out on a root and answers questions about spelling, degrees and membership
 * from the resulting tables. Notes, formula and spelled names run in parallel, and
 * indexByPitchClass leads from a pitch class to the shared position. notesByDegree is a second
 * route, by degree number, on which a slot may be empty. Pitches outside the scale are steered
 * into it by getStepIntoScale(), and white keys are mapped onto its degrees by
 * getPitchOfWhiteKey().
 */
#include "core/music_theory/Scale.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"

#include <algorithm>

namespace Orvanta::Core::MusicTheory
{
namespace
{
constexpr int notesInHexatonicScale = 6;
constexpr int lowestWhiteKeyPitch = 12;

/** Gives each degree the letter that its number has above the root's letter. */
juce::StringArray spellDegrees(const NoteList& notes, const juce::StringArray& formula, const juce::String& spelledRoot)
{
    const auto rootLetter = NotesData::indexOfLetter(spelledRoot);
    juce::StringArray names;

    // The number of names so far is the position of the current note, so notes and formula must
    // match in order and length. From "Eb" (letter 2) a third takes letter 2 + 3 - 1 = 4, G.
    for (const auto& note : notes)
        names.add(note->spellFrom(rootLetter + TheoryNames::numberOfDegree(formula[names.size()]) - 1));

    return names;
}

/** From the root's sharp name when that needs fewer accidentals in all, else from its flat name. */
juce::StringArray spellPlainly(const NoteList& notes, const juce::StringArray& formula, const Note& root)
{
    const auto sharps = spellDegrees(notes, formula, root.getSharpName());
    const auto flats = spellDegrees(notes, formula, root.getFlatName());

    // Each name has one letter, so the lengths differ by the accidentals alone. A tie goes to the
    // flats: F#/Gb major needs six either way and is spelled from Gb.
    return sharps.joinIntoString("").length() < flats.joinIntoString("").length() ? sharps : flats;
}

/** Up (1) or down (-1): where a pitch class outside a scale leans, going by the keys around it. */
int getLeaning(const Scale& scale, int pitchClass)
{
    const auto has = [&](int step) { return scale.containsPitch(pitchClassOf(pitchClass + step)); };
    const auto isWhite = [&](int step) { return ScalesData::getNaturalDegree(pitchClassOf(pitchClass + step)) > 0; };
    const auto prefer = [&](int step) { return has(step) ? step : -step; };

    // C and F lean to their sharps, E and B to their flats.
    if (isWhite(0) && isWhite(-1))
        return prefer(1);

    if (isWhite(0) && isWhite(1))
        return prefer(-1);

    // C# in C major lies between C and D; with no D# in the scale it leans down to C.
    if (has(-1) && has(1))
        return has(2) ? 1 : -1;

    return prefer(isWhite(0) ? -1 : 1);
}
} // namespace

// The id reads both handles before they are moved from, and later members read root and scaleType,
// so this order of initialisation matters. Keeping repeats holds the notes in step with the
// formula.
Scale::Scale(NotePtr rootNote, ScaleTypePtr type)
    : id(rootNote->getUuid(), type->getUuid()),
      root(std::move(rootNote)),
      scaleType(std::move(type)),
      name(root->getName() + " " + scaleType->getName()),
      flatName(root->getFlatName() + " " + scaleType->getName()),
      sharpName(root->getSharpName() + " " + scaleType->getName()),
      notes(NotesData::getInstance()->getNotesOfPitches(transposed(scaleType->getIntervals(), root->getPitch()),
                                                        Repeats::keep)),
      spelledNoteNames(spellPlainly(notes, scaleType->getFormula(), *root)),
      spelledNoteNamesText(spelledNoteNames.joinIntoString(", "))
{
    indexByPitchClass.fill(-1);
    int index = 0;

    for (const auto& note : notes)
    {
        const auto degree = TheoryNames::numberOfDegree(scaleType->getFormula()[index]);
        // Of two notes with one degree number the later stays: b5 followed by 5 leaves the 5.
        // Numbers that the formula lacks keep a null handle.
        notesByDegree[degreeIndex(degree)] = note;
        indexByPitchClass[pitchClassIndex(note->getPitch())] = index++;
    }
}

bool Scale::containsNote(const NotePtr& note) const
{
    return note != nullptr && containsPitch(note->getPitch());
}

bool Scale::containsNotes(const NoteList& notesToFind) const
{
    // all_of() is true of an empty list, so without the first test a chord with no notes would fit
    // every scale.
    return !notesToFind.empty()
           && std::ranges::all_of(notesToFind, [this](const auto& note) { return containsNote(note); });
}

bool Scale::containsChord(const ChordPtr& chord) const
{
    return chord != nullptr && containsNotes(chord->getNotes());
}

int Scale::countPitchesInScale(const std::vector<int>& midiPitches) const
{
    return countPitchesInScale(std::span(midiPitches));
}

int Scale::countOwnPitchesIn(const Scale& other, int octave) const
{
    const auto base = midiPitchOfC(octave) + root->getPitch();
    const auto& intervals = scaleType->getIntervals();
    const auto isInOther = [&](int interval) { return other.containsPitch((base + interval) % semitonesPerOctave); };
    // The octave is counted too, so the root weighs twice: C major against itself gives 7 + 1 = 8.
    return static_cast<int>(std::ranges::count_if(intervals, isInOther)) + (isInOther(semitonesPerOctave) ? 1 : 0);
}

int Scale::countPitchesInScale(std::span<const int> midiPitches) const
{
    return static_cast<int>(
        std::ranges::count_if(midiPitches, [this](int pitch) { return containsPitch(pitch % semitonesPerOctave); }));
}

int Scale::indexOfPitch(int pitchClass) const
{
    // A MIDI pitch is not folded: 60 gives -1 even if the scale has a C.
    return isPitchClass(pitchClass) ? indexByPitchClass[pitchClassIndex(pitchClass)] : -1;
}

juce::String Scale::getDegreeFormula(int pitchClass) const
{
    return textOfDegree(scaleType->getFormula(), pitchClass);
}

juce::String Scale::getRomanNumeral(int pitchClass) const
{
    return textOfDegree(scaleType->getRomanNumerals(), pitchClass);
}

juce::String Scale::getSpelledNoteName(int pitchClass) const
{
    return textOfDegree(spelledNoteNames, pitchClass);
}

juce::String Scale::textOfDegree(const juce::StringArray& textsInDegreeOrder, int pitchClass) const
{
    return containsPitch(pitchClass) ? textsInDegreeOrder[indexOfPitch(pitchClass)] : juce::String();
}

juce::String Scale::spellNote(const NotePtr& note) const
{
    if (note == nullptr)
        return {};

    return containsNote(note) ? getSpelledNoteName(note->getPitch()) : note->getSharpName();
}

bool Scale::hasRomanNumeral(const juce::String& numeral) const
{
    return getNoteForRomanNumeral(numeral) != nullptr;
}

NotePtr Scale::getNoteForRomanNumeral(const juce::String& numeral) const
{
    // A numeral whose degree has no note in the scale also ends in null, which makes
    // hasRomanNumeral() false for it.
    for (int degree = 1; degree <= numDegrees; ++degree)
        if (numeral == TheoryNames::romanNumeralOfDegree(degree))
            return getNoteForDegree(degree);

    return nullptr;
}

const NotePtr& Scale::getNoteForDegree(int degree) const
{
    return notesByDegree[degreeIndex(degree)];
}

std::vector<int> Scale::getMidiPitches(int octave) const
{
    auto intervals = scaleType->getIntervals();
    intervals.push_back(semitonesPerOctave);
    return transposed(std::move(intervals), midiPitchOfC(octave) + root->getPitch());
}

NotePtr Scale::getTritoneNote() const
{
    return NotesData::getInstance()->getNoteOfPitch(root->getPitch() + Interval::tritone);
}

ScalePtr Scale::getNextModeScale() const
{
    const auto* scales = ScalesData::getInstance();
    const auto modes = scales->getModesOfScale(scaleType->getParentScale());

    // Also keeps the modulo below from dividing by zero.
    if (modes.empty())
        return nullptr;

    // Modes are keyed from 1: with seven of them, degree 3 leads to 4 and degree 7 back to 1. The
    // root stays the same.
    const auto next = modes.find(scaleType->getDegree() % static_cast<int>(modes.size()) + 1);
    return next != modes.end() ? scales->getScale(ScaleId(id.root, next->second->getUuid())) : nullptr;
}

int Scale::getStepIntoScale(int pitchClass) const
{
    const auto leaning = getLeaning(*this, pitchClass);

    // If the leaning misses the scale, so does the other neighbour, and whole tones are tried
    // next. When those fail too, the returned step leads outside the scale.
    for (const auto step : { 0, leaning, 2, -2 })
        if (containsPitch(pitchClassOf(pitchClass + step)))
            return step;

    return leaning;
}

int Scale::getPitchOfWhiteKey(int midiNote) const
{
    const auto degree = ScalesData::getNaturalDegree(midiNote);

    // Six-note scales repeat a degree's number, so their notes are dealt out to the keys in order.
    const auto isHexatonic = notes.size() == notesInHexatonicScale;

    if (degree < 0 || (isHexatonic && degree > notesInHexatonicScale))
        return -1;

    const auto& note = isHexatonic ? notes[degreeIndex(degree)] : getNoteForDegree(degree);

    if (note == nullptr)
        return -1;

    // Adding the way up from the root keeps the keys of an octave ascending. In D major key 64
    // gives 60 + 2 + 4 = 66 and key 71 gives 60 + 2 + 11 = 73, where the bare pitch class would
    // fall back to 61.
    const auto pitch = midiNote - pitchClassOf(midiNote) + root->getPitch() + root->getIntervalTo(*note);
    return pitch >= lowestWhiteKeyPitch && pitch <= highestMidiPitch ? pitch : -1;
}
} // namespace Orvanta::Core::MusicTheory
