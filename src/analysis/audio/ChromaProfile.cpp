/*
 * Reduces chroma frames to ranked pitch classes and picks a chord's notes from them. ChordDecision
 * averages a window with computeWeightedChroma(), has weightByRoot() tilt the treble towards the
 * intervals expected above a guessed root, and reads the notes with pickChordNotes(); for a
 * segment, averageHistory() merges its windows first. All of this rests on one invariant: a
 * profile is sorted by descending weight, so its front is the strongest entry and position means
 * rank.
 */
#include "analysis/audio/ChromaProfile.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Orvanta::Core::AudioAnalysis
{
using namespace MusicTheory;

namespace
{
using Weights = std::array<float, semitonesPerOctave>;

/** Keeps the divisor of an average above zero. */
constexpr float tinyWeight = 1.0e-7f;

constexpr int majorSecond = 2, fourth = 5, minorSeventh = 10, majorSeventh = 11;

void sortByWeight(ChromaProfile& profile)
{
    std::ranges::stable_sort(profile, std::greater {}, &WeightedPitchClass::weight);
}

// The first sum belongs to firstPitchClass: chroma bins count semitones from 440 Hz, while
// averageHistory() indexes its sums by pitch class and passes 0.
ChromaProfile makeAverage(const Weights& sums, float total, int firstPitchClass)
{
    ChromaProfile profile;

    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = { pitchClassOf(firstPitchClass + static_cast<int>(i)), sums[i] / total };

    sortByWeight(profile);
    return profile;
}

/** A narrow bell, tilted towards the newer frames by a wide one. */
float weightOfFrame(std::size_t position)
{
    const auto bell = [position](double centre, double width)
    {
        constexpr double base = 2.71828;
        return static_cast<float>(std::pow(base, -std::pow((static_cast<double>(position) - centre) / width, 2.0)));
    };

    // In a window of eight frames, position 0 weighs about 0.10, position 6 about 0.97 and
    // position 7 about 0.91.
    constexpr double narrowCentre = 6.0, narrowWidth = 4.0, wideCentre = 20.0, wideWidth = 80.0;
    return bell(wideCentre, wideWidth) * bell(narrowCentre, narrowWidth);
}

Weights relativeWeights(const ChromaProfile& profile)
{
    const auto strongest = profile.front().weight;
    Weights weights;
    // Without the test, a profile of zeros would divide zero by zero and fill the weights with
    // NaN.
    std::ranges::transform(profile, weights.begin(),
                           [=](const auto& entry) { return strongest != 0.0f ? entry.weight / strongest : 0.0f; });
    return weights;
}

float meanOf(const Weights& weights)
{
    return std::accumulate(weights.begin(), weights.end(), 0.0f) / semitonesPerOctave;
}

float standardDeviationOf(Weights weights)
{
    const auto mean = meanOf(weights);

    for (auto& weight : weights)
        weight = (weight - mean) * (weight - mean);

    return std::sqrt(meanOf(weights));
}

/** Each note has to clear a higher bar than the one before it. The weights descend. */
std::size_t countProminentNotes(const Weights& weights)
{
    constexpr float shareOfMean = 0.34f, risePerRank = 0.15f, extensionDivisor = 6.0f;
    constexpr std::size_t triadSize = 3, middle = semitonesPerOctave / 2;

    const auto median = (weights[middle - 1] + weights[middle]) / 2.0f;
    const auto base = shareOfMean * meanOf(weights) + median;
    // From the fourth note on, a note must also reach a third of the mean of the second and third.
    // With weights 1, 1, 1, 0.3 and zeros, the fourth clears its bar of about 0.14 but not this
    // floor of 0.33, so three notes count.
    const auto extensionFloor = (weights[1] + weights[2]) / extensionDivisor;

    for (std::size_t rank = 0; rank < weights.size(); ++rank)
    {
        const auto threshold = (static_cast<float>(rank) * risePerRank + 1.0f) * base;

        // Strict comparisons let weights that are all zero pass, which counts all twelve.
        if (threshold > weights[rank] || (rank >= triadSize && extensionFloor > weights[rank]))
            return rank;
    }

    return weights.size();
}

/** By interval above the root. */
Weights chooseFactors(const ChromaProfile& profile, int root)
{
    constexpr Weights minorFactors { 1.1f, 0.7f, 0.4f, 1.1f, 0.7f, 0.4f, 0.3f, 1.0f, 0.8f, 0.75f, 1.1f, 0.7f };
    constexpr Weights majorFactors { 1.1f, 0.7f, 0.4f, 0.5f, 1.1f, 0.4f, 0.3f, 1.0f, 0.8f, 0.75f, 0.6f, 1.2f };
    constexpr float suspendedThirdFactor = 0.7f, suspendedSeventhFactor = 0.8f;

    const auto rankOf = [&](int interval)
    { return std::ranges::find(profile, pitchClassOf(root + interval), &WeightedPitchClass::pitchClass); };
    // Both iterators point into the sorted profile, so the earlier one is the stronger interval.
    const auto strongerOf = [&](int a, int b) { return rankOf(a) < rankOf(b) ? a : b; };

    const auto third = strongerOf(Interval::minorThird, Interval::majorThird);
    auto factors = third == Interval::minorThird ? minorFactors : majorFactors;

    // A second or fourth that outranks both thirds is taken for a suspension: a fourth's factor
    // rises from 0.4 to 1, and a major third's falls from 1.1 to 0.7.
    if (const auto suspension = strongerOf(majorSecond, fourth); rankOf(suspension) < rankOf(third))
    {
        factors[pitchClassIndex(suspension)] = 1.0f;
        factors[Interval::minorThird] = factors[Interval::majorThird] = suspendedThirdFactor;
        factors[minorSeventh] = factors[majorSeventh] = suspendedSeventhFactor;
    }

    // A tritone stronger than the fifth takes over its factor of 1, and the fifth drops to 0.3.
    if (rankOf(Interval::tritone) < rankOf(Interval::fifth))
        std::swap(factors[Interval::tritone], factors[Interval::fifth]);

    return factors;
}
} // namespace

ChromaProfile computeWeightedChroma(std::span<const ChromaFrame> frames)
{
    Weights sums {};
    auto total = tinyWeight;

    for (std::size_t position = 0; position < frames.size(); ++position)
    {
        const auto weight = weightOfFrame(position);
        total += weight;

        for (std::size_t i = 0; i < sums.size(); ++i)
            sums[i] += weight * frames[position][i];
    }

    return makeAverage(sums, total, firstChromaPitchClass);
}

PickedNotes pickChordNotes(const ChromaProfile& treble, const ChromaProfile& bass)
{
    constexpr float bassThreshold = 0.35f;

    const auto weights = relativeWeights(treble);
    // Three equal notes over silence give a spread of about 0.43, a flat profile gives 0.
    PickedNotes notes { .spread = standardDeviationOf(weights) };

    // The bass goes first and an octave below the treble notes, which may repeat its pitch class.
    if (bass.front().weight > bassThreshold)
        notes.pitches.push_back(middleC - semitonesPerOctave + bass.front().pitchClass);

    for (const auto& entry : std::span(treble).first(countProminentNotes(weights)))
        notes.pitches.push_back(middleC + entry.pitchClass);

    return notes;
}

void weightByRoot(ChromaProfile& profile, int rootPitchClass)
{
    // The factors depend on the ranking, so they are chosen before any weight changes.
    const auto factors = chooseFactors(profile, rootPitchClass);

    for (auto& [pitchClass, weight] : profile)
        weight *= factors[pitchClassIndex(pitchClass - rootPitchClass)];

    sortByWeight(profile);
}

ChromaProfile averageHistory(std::span<const ChromaProfile> history)
{
    Weights sums {};

    for (const auto& profile : history)
        for (const auto& [pitchClass, weight] : profile)
            sums[pitchClassIndex(pitchClass)] += weight;

    return makeAverage(sums, tinyWeight + static_cast<float>(history.size()), 0);
}
} // namespace Orvanta::Core::AudioAnalysis
