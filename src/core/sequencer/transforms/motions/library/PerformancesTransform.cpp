#include "core/sequencer/transforms/motions/library/PerformancesTransform.h"

#include "core/music_theory/Pitch.h"
#include "core/sequencer/transforms/motions/PatternNotes.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer::Expression::Performances
{
using namespace MusicTheory;

namespace
{
/** The octaves in which a pattern plays one pitch class, counted from its first note. */
using Octaves = std::vector<int>;

constexpr int highestAddedOctave = 8;
constexpr int lowestAddedOctave = -2;
constexpr size_t fewestTonesForFolding = 3;

/** One entry for each pitch class, in the order of their first appearance. */
std::vector<Octaves> findOctavesByClass(const std::vector<int>& noteNumbers)
{
    std::vector<int> classes;
    std::vector<Octaves> octavesByClass;

    for (const auto noteNumber : noteNumbers)
    {
        const auto position =
            static_cast<size_t>(std::ranges::find(classes, pitchClassOf(noteNumber)) - classes.begin());

        if (position == classes.size())
        {
            classes.push_back(pitchClassOf(noteNumber));
            octavesByClass.emplace_back();
        }

        octavesByClass[position].push_back((noteNumber - noteNumbers.front()) / semitonesPerOctave);
    }

    return octavesByClass;
}

/** The first note of each pitch class. */
TransformedNotes findChordTones(const TransformedNotes& notes)
{
    PitchClassSet seen;
    TransformedNotes tones;

    for (const auto& note : notes)
    {
        if (!seen[pitchClassIndex(note.key)])
            tones.push_back(note);

        seen.set(pitchClassIndex(note.key));
    }

    return tones;
}

void addOctave(Octaves& octaves)
{
    if (octaves.back() < highestAddedOctave)
        octaves.push_back(octaves.back() + 1);
    else if (octaves.front() > lowestAddedOctave)
        octaves.push_back(octaves.front() - 1);
}

/** The classes for which the chord has no tone become further octaves of those for which it has. */
void fitToToneCount(std::vector<Octaves>& octavesByClass, size_t toneCount)
{
    if (toneCount >= fewestTonesForFolding)
        for (auto surplus = toneCount; surplus < octavesByClass.size(); ++surplus)
            for (size_t i = 0; i < octavesByClass[surplus].size(); ++i)
                addOctave(octavesByClass[surplus % toneCount]);

    octavesByClass.resize(toneCount);
}
} // namespace

bool Transform::applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord&,
                                double speedFactor)
{
    auto tones = findChordTones(notes);
    auto octavesByClass = findOctavesByClass(set->expressionsData.metaData.allNotesNumber);
    fitToToneCount(octavesByClass, tones.size());

    const int bass = tones.front().key;
    const auto velocity = static_cast<std::uint8_t>(getAverageVelocity(notes));
    auto hasPassedC = false;
    std::vector<Voice> voices;

    for (size_t i = 0; i < tones.size(); ++i)
    {
        const auto pitchClass = pitchClassOf(tones[i].key);
        hasPassedC = hasPassedC || pitchClass < pitchClassOf(bass);
        const auto firstOctave = bass / semitonesPerOctave + (hasPassedC ? 1 : 0) + set->octaveDiff + 1;
        tones[i].velocity = velocity;

        for (const auto octave : octavesByClass[i])
            voices.push_back({ tones[i], (firstOctave + octave) * semitonesPerOctave + pitchClass });
    }

    std::ranges::stable_sort(voices, {}, &Voice::key);
    return replayEvents(notes, *set, voices, speedFactor);
}
} // namespace Orvanta::Core::Sequencer::Expression::Performances
