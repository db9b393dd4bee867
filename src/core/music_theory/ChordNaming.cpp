/*
 * Names a chord from its sounding pitches. Apart from a single pitch, which goes by its stored
 * note, getName() identifies root and type afresh from midiPitches, and formatName() joins the
 * spelled root, the short type name and, on request, the bass. The root is spelled first and the
 * letters of the other tones follow from it. To choose between sharp and flat, spellRoot() tries
 * spellChordTone() on both.
 */
#include "core/music_theory/Chord.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"

namespace Orvanta::Core::MusicTheory
{
namespace
{
/** A letter and one accidental. */
constexpr int longestPlainSpelling = 2;

/** The accidentals that a tone counts for when it cannot be spelled plainly. */
constexpr int unspellableToneCost = 2;

constexpr std::size_t fewestPitchesForSlashBass = 3;

/** How badly a chord reads from one spelling of its root. */
struct SpellingCost
{
    // Compared before tonesUnlikeScale, because the defaulted comparison follows declaration
    // order; swapping the fields would change which spelling wins.
    int accidentals = 0;
    int tonesUnlikeScale = 0;

    auto operator<=>(const SpellingCost&) const = default;
};

SpellingCost getSpellingCost(const Chord& chord, const juce::String& spelledRoot, const Scale& scale)
{
    SpellingCost cost;

    for (const auto interval : chord.getType()->getIntervals())
    {
        const auto pitchClass = pitchClassOf(chord.getRoot()->getPitch() + interval);
        const auto tone = chord.spellChordTone(pitchClass, spelledRoot);

        // The letter itself is free. A major triad on pitch class 10 costs 1 from "Bb" (Bb, D, F)
        // but 4 from "A#": 1 for A#, 2 for the unspellable third and 1 for E#.
        cost.accidentals += tone.isEmpty() ? unspellableToneCost : tone.length() - 1;

        // An empty tone needs its own test: the scale also gives an empty name for a pitch outside
        // it, and the two would compare equal.
        if (tone.isEmpty() || tone != scale.getSpelledNoteName(pitchClass))
            ++cost.tonesUnlikeScale;
    }

    return cost;
}

juce::String spellBass(const Chord& chord, const NotePtr& bass, const juce::String& spelledRoot, const ScalePtr& scale)
{
    if (auto tone = chord.spellChordTone(bass->getPitch(), spelledRoot); tone.isNotEmpty())
        return tone;

    return scale != nullptr ? scale->spellNote(bass) : bass->getSharpName();
}
} // namespace

juce::String Chord::getName(SlashBass bass) const
{
    return getName(nullptr, bass);
}

juce::String Chord::getName(const ScalePtr& scale, SlashBass bass) const
{
    if (midiPitches.size() == 1 && !fields.notes.empty())
        return fields.notes.front()->getName() + " Unison";

    const auto identified = ChordsData::getInstance()->identifyChord(midiPitches);
    return identified->isRest() ? ChordTypeData::restTypeName : formatName(*identified, scale, bass);
}

juce::String Chord::formatName(const Chord& identified, const ScalePtr& scale, SlashBass bass) const
{
    const auto spelledRoot = identified.spellRoot(scale);
    auto name = spelledRoot + identified.getType()->getShortName();

    if (bass == SlashBass::shown && midiPitches.size() >= fewestPitchesForSlashBass)
    {
        // The pitches are those of this chord, not of the identified one, and they ascend, so the
        // first is the bass that sounds.
        const auto& bassNote = NotesData::getInstance()->getNoteOfPitch(midiPitches.front());

        if (bassNote != identified.getRoot())
            name << "/" << spellBass(identified, bassNote, spelledRoot, scale);
    }

    return name;
}

juce::String Chord::spellRoot(const ScalePtr& scale) const
{
    if (isRest())
        return {};

    const auto& sharp = fields.root->getSharpName();
    const auto& flat = fields.root->getFlatName();

    if (scale == nullptr)
        return sharp;

    if (scale->containsNote(fields.root))
        return scale->spellNote(fields.root);

    // A tie keeps the sharp name.
    return flat != sharp && getSpellingCost(*this, flat, *scale) < getSpellingCost(*this, sharp, *scale) ? flat : sharp;
}

juce::String Chord::spellChordTone(int pitchClass, const juce::String& spelledRoot) const
{
    const auto rootLetter = NotesData::indexOfLetter(spelledRoot);

    if (isRest() || rootLetter < 0 || spelledRoot.length() > longestPlainSpelling)
        return {};

    const auto& note = *NotesData::getInstance()->getNoteOfPitch(pitchClass);
    const auto& intervals = fields.type->getIntervals();
    // The projection folds compound intervals, so pitch class 2 over C finds a ninth stored as 14.
    // Degree 9 then gives letter 0 + 9 - 1 = 8, which wraps to 1, D.
    const auto interval = std::ranges::find(intervals, fields.root->getIntervalTo(note), pitchClassOf);

    if (interval == intervals.end())
        return {};

    const auto position = static_cast<int>(interval - intervals.begin());
    const auto degree = TheoryNames::numberOfDegree(fields.type->getFormula()[position]);
    const auto& spelling = note.spellFrom(rootLetter + degree - 1);

    return degree > 0 && spelling.length() <= longestPlainSpelling ? spelling : juce::String();
}
} // namespace Orvanta::Core::MusicTheory
