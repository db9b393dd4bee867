/*
 * Spells a pitch class on any letter. The constructor works out the note's name on all seven
 * letters, and both spellFrom() overloads read that table.
 */
#include "core/music_theory/Note.h"

#include "core/music_theory/tables/NotesData.h"

namespace Orvanta::Core::MusicTheory
{
namespace
{
/** The flats or sharps that lead from a letter to a pitch class by the shorter way. */
juce::String accidentalsBetween(int letterPitchClass, int pitchClass)
{
    auto steps = pitchClass - letterPitchClass;

    // B on the letter C is 11 steps up, which becomes 1 down and gives "Cb"; C on the letter B
    // turns -11 into 1 and gives "B#". A difference of exactly 6 stays as it is.
    if (steps > Interval::tritone)
        steps -= semitonesPerOctave;
    else if (steps < -Interval::tritone)
        steps += semitonesPerOctave;

    return juce::String::repeatedString(steps < 0 ? "b" : "#", std::abs(steps));
}
} // namespace

Note::Note(Definition definitionToUse) : definition(std::move(definitionToUse))
{
    for (std::size_t i = 0; i < spellingsByLetter.size(); ++i)
        spellingsByLetter[i] =
            NotesData::letters[i] + accidentalsBetween(NotesData::pitchClassesOfLetters[i], getPitch());
}

const juce::String& Note::getFlatName() const
{
    return definition.name.length() < 2 ? definition.name : definition.flatName;
}

const juce::String& Note::getSharpName() const
{
    return definition.name.length() < 2 ? definition.name : definition.sharpName;
}

int Note::getDistanceTo(const Note& other) const
{
    return std::min(getIntervalTo(other), other.getIntervalTo(*this));
}

juce::String Note::spellFrom(const juce::String& letter) const
{
    const auto letterIndex = NotesData::indexOfLetter(letter);
    // A longer text such as "Bb" comes back whole, even if its first letter is recognised.
    return letterIndex >= 0 && letter.length() == 1 ? spellFrom(letterIndex) : letter;
}

const juce::String& Note::spellFrom(int letterIndex) const
{
    return spellingsByLetter[static_cast<std::size_t>(floorModulo(letterIndex, numDegrees))];
}

PitchClassSet pitchClassesOf(std::span<const NotePtr> notes)
{
    PitchClassSet pitchClasses;

    // The rest has to be skipped: its pitch of -1 would fold to 11 and count as B.
    for (const auto& note : notes)
        if (note != nullptr && isPitchClass(note->getPitch()))
            pitchClasses.set(pitchClassIndex(note->getPitch()));

    return pitchClasses;
}
} // namespace Orvanta::Core::MusicTheory
