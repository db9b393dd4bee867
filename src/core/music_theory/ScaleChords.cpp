/*
 * Builds chords from a scale's own degrees. stackThirds() picks and places the notes,
 * getDiatonicChord() has ChordsData identify a complete stack, and the triads, larger chords and
 * minor test all go through it. getChordsForRoot() stacks nothing and filters the catalogue
 * instead.
 */
#include "core/music_theory/Scale.h"
#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/ChordsData.h"

namespace Orvanta::Core::MusicTheory
{
namespace
{
constexpr int notesInTriad = 3;
constexpr int degreesInThird = 2;
} // namespace

Scale::StackedThirds Scale::stackThirds(const NotePtr& bottom, int count, int octave) const
{
    if (!containsNote(bottom))
        return {};

    // Thirds are counted by degree number, not by position in the notes: from the 3 of a scale 1 2
    // 3 5 6 the stack asks for 3, 5 and 7, and goes without the 7.
    const auto bottomDegree = TheoryNames::numberOfDegree(getDegreeFormula(bottom->getPitch()));
    auto lowestFreePitch = std::max(0, midiPitchOfC(octave));
    StackedThirds stack;

    for (int i = 0; i < count; ++i)
    {
        if (const auto& note = getNoteForDegree(bottomDegree + i * degreesInThird))
        {
            // The nearest pitch of the note's class that is not below the lowest free one: from
            // 61, pitch class 4 lands on 64.
            const auto pitch = lowestFreePitch + pitchClassOf(note->getPitch() - lowestFreePitch);
            stack.notes.push_back(note);
            stack.pitches.push_back(pitch);
            lowestFreePitch = pitch + 1;
        }
    }

    return stack;
}

ChordPtr Scale::getDiatonicChord(const NotePtr& chordRoot, int count, int octave) const
{
    const auto stack = stackThirds(chordRoot, count, octave);

    // The emptiness test also stops a count of zero, which the size test alone would let through.
    if (stack.notes.empty() || std::ssize(stack.notes) < count)
        return nullptr;

    return ChordsData::getInstance()->identify(stack.notes, chordRoot, stack.pitches);
}

ChordList Scale::getTriads(int octave) const
{
    ChordList triads;

    // In G major, C has pitch class 0 against the root's 7, so its triad is built an octave
    // higher.
    for (const auto& note : notes)
        if (auto triad =
                getDiatonicChord(note, notesInTriad, note->getPitch() < root->getPitch() ? octave + 1 : octave))
            triads.push_back(std::move(triad));

    return triads;
}

ChordList Scale::getChords(int count, LowRoots lowRoots, int octave) const
{
    ChordList chords;

    for (const auto& note : notes)
    {
        auto chord = getDiatonicChord(note, count, octave);

        if (chord == nullptr)
            continue;

        if (lowRoots == LowRoots::raise && chord->getRoot()->getPitch() < root->getPitch())
            chord->setOctave(chord->getOctave() + 1);

        chords.push_back(std::move(chord));
    }

    return chords;
}

bool Scale::isDiatonicChordMinor(const NotePtr& chordRoot) const
{
    const auto triad = getDiatonicChord(chordRoot, notesInTriad, defaultOctave);
    return triad != nullptr && triad->getType()->isMinor();
}

// Each match is copied, so changing a returned chord leaves the catalogue as it is.
ChordList Scale::getChordsForRoot(const NotePtr& chordRoot) const
{
    ChordList chords;

    if (containsNote(chordRoot))
        for (const auto& chord : ChordsData::getInstance()->getChordsByRoot()[pitchClassIndex(chordRoot->getPitch())])
            if (containsNotes(chord.getNotes()))
                chords.push_back(std::make_shared<Chord>(chord));

    return chords;
}
} // namespace Orvanta::Core::MusicTheory
