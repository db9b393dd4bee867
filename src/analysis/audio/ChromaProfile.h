#pragma once

#include "analysis/audio/Frames.h"

#include <span>
#include <vector>

/** Arithmetic on the pitch-class weights of a stretch of audio. Any thread. */
namespace Orvanta::Core::AudioAnalysis
{
struct WeightedPitchClass
{
    int pitchClass = 0;
    float weight = 0.0f;
};

/** Every pitch class once, the strongest first. */
using ChromaProfile = std::array<WeightedPitchClass, MusicTheory::semitonesPerOctave>;

struct PickedNotes
{
    /** The bass note, if one stands out, then the treble notes from the strongest down. */
    std::vector<int> pitches;

    /** The standard deviation of the treble weights, relative to the strongest. Noise has little. */
    float spread = 0.0f;
};

/** Condenses frames, oldest first, into one profile. The seventh frame counts most. */
ChromaProfile computeWeightedChroma(std::span<const ChromaFrame> frames);

/** The notes that stand out from the rest. */
PickedNotes pickChordNotes(const ChromaProfile& treble, const ChromaProfile& bass);

/** Favours the pitch classes that a chord on this root is likely to have. */
void weightByRoot(ChromaProfile& profile, int rootPitchClass);

ChromaProfile averageHistory(std::span<const ChromaProfile> history);
} // namespace Orvanta::Core::AudioAnalysis
