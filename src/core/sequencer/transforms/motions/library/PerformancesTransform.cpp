/*
 * Recasts a pattern for a chord by giving the pattern's first pitch class to the chord's first
 * distinct tone, its second to the second, and so on. applyExpression reduces the notes to tones,
 * lists the pattern's octaves per class, fits that list to the number of tones, and builds one
 * voice per tone and octave for replayEvents. The lists are members that are emptied and refilled
 * for each chord, so nothing carries over between calls, and reserveWorkspace gives them their
 * room beforehand.
 */
#include "core/sequencer/transforms/motions/library/PerformancesTransform.h"

#include "core/music_theory/Pitch.h"
#include "core/sequencer/transforms/NoteUtilities.h"
#include "core/sequencer/transforms/motions/PatternNotes.h"

#include <algorithm>
#include <span>

namespace Orvanta::Core::Sequencer::Expression::Performances
{
using namespace MusicTheory;

namespace
{
constexpr int highestAddedOctave = 8;
constexpr int lowestAddedOctave = -2;
constexpr size_t fewestTonesForFolding = 3;

void findOctavesByClass(const std::vector<int>& noteNumbers, Transform::OctavesByClass& found)
{
    for (auto& octaves : found.octaves)
        octaves.clear();

    found.size = 0;

    for (const auto noteNumber : noteNumbers)
    {
        const auto classes = std::span(found.classes).first(found.size);
        const auto position =
            static_cast<size_t>(std::ranges::find(classes, pitchClassOf(noteNumber)) - classes.begin());

        // A search that ends at found.size means a new class, which takes the next slot. The
        // octave then goes to the same position, so classes and octaves stay parallel.
        if (position == found.size)
            found.classes[found.size++] = pitchClassOf(noteNumber);

        found.octaves[position].push_back((noteNumber - noteNumbers.front()) / semitonesPerOctave);
    }
}

/** The first note of each pitch class. */
void findChordTones(const TransformedNotes& notes, TransformedNotes& tones)
{
    PitchClassSet seen;
    tones.clear();

    for (const auto& note : notes)
    {
        if (!seen[pitchClassIndex(note.key)])
            tones.push_back(note);

        seen.set(pitchClassIndex(note.key));
    }
}

// Extends upwards from the last entry while that is below the upper limit, otherwise downwards
// from the first. The list must not be empty.
void addOctave(std::vector<int>& octaves)
{
    if (octaves.back() < highestAddedOctave)
        octaves.push_back(octaves.back() + 1);
    else if (octaves.front() > lowestAddedOctave)
        octaves.push_back(octaves.front() - 1);
}

/** The classes for which the chord has no tone become further octaves of those for which it has. */
void fitToToneCount(Transform::OctavesByClass& octavesByClass, size_t toneCount)
{
    auto& octaves = octavesByClass.octaves;

    // With three tones and five classes, class 3 folds onto tone 0 and class 4 onto tone 1, one
    // added octave for each octave they had. Chords of fewer tones just lose the surplus classes.
    if (toneCount >= fewestTonesForFolding)
        for (auto surplus = toneCount; surplus < octavesByClass.size; ++surplus)
            for (size_t i = 0; i < octaves[surplus].size(); ++i)
                addOctave(octaves[surplus % toneCount]);

    for (auto i = toneCount; i < octavesByClass.size; ++i)
        octaves[i].clear();

    octavesByClass.size = toneCount;
}
} // namespace

void Transform::reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes)
{
    ExpressionTransform::reserveWorkspace(mostChordNotes, mostCycleNotes);

    // Every octave that a pitch class gains stands for one note of the pattern, as does each voice.
    const auto set = getPattern();
    const auto mostVoices = set != nullptr ? set->expressionsData.metaData.allNotesNumber.size() : 0;

    tones.reserve(semitonesPerOctave);
    voices.reserve(mostVoices);
    voiceRoom.reserve(mostVoices);

    for (auto& octaves : octavesByClass.octaves)
        octaves.reserve(mostVoices);
}

bool Transform::applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord&,
                                double speedFactor)
{
    findChordTones(notes, tones);
    findOctavesByClass(set->expressionsData.metaData.allNotesNumber, octavesByClass);
    fitToToneCount(octavesByClass, tones.size());

    // The notes must not be empty, since the first tone serves as the bass.
    const int bass = tones.front().key;
    const auto velocity = static_cast<std::uint8_t>(getAverageVelocity(notes));
    auto hasPassedC = false;
    voices.clear();

    for (size_t i = 0; i < tones.size(); ++i)
    {
        const auto pitchClass = pitchClassOf(tones[i].key);
        // Once a tone's class lies below the bass's, it and all later tones move up an octave. For
        // keys 55, 59, 62 with octaveDiff 0 and pattern octave 0, the voices are 67, 71 and 74.
        hasPassedC = hasPassedC || pitchClass < pitchClassOf(bass);
        const auto firstOctave = bass / semitonesPerOctave + (hasPassedC ? 1 : 0) + set->octaveDiff + 1;
        tones[i].velocity = velocity;

        for (const auto octave : octavesByClass.octaves[i])
            voices.push_back({ tones[i], (firstOctave + octave) * semitonesPerOctave + pitchClass });
    }

    stableSort(voices, voiceRoom, std::ranges::less {}, &Voice::key);
    return replayEvents(notes, set->expressionsData, voices, speedFactor);
}
} // namespace Orvanta::Core::Sequencer::Expression::Performances
