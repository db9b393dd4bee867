#pragma once

#include "core/music_theory/Handles.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <span>

namespace Orvanta::Testing
{
using Samples = std::vector<float>;

void appendSines(Samples& samples, const std::vector<int>& pitches, double seconds, double sampleRate);

/** Chords as a keyboard strikes them, one after another without a gap: each note a sine that fades from its attack
    to a held level, and is let go just before the next chord. */
Samples struckChords(const std::vector<std::vector<int>>& chords, double secondsEach, double sampleRate);

/** C, F, G and Am as sines, two seconds each and followed by the gap. */
Samples sineProgression(double sampleRate, double gapSeconds = 0.5);
inline const juce::String progressionNames = "Cmaj Fmaj Gmaj Am";

/** C and G in turn, `count` chords in all, each as short as the analysis names reliably at a low rate, and each
   followed by the gap: a stream of many chords that takes little time to analyse. A file wants gaps, since the analysis
   of a file hears a long sound without one ever more quietly. */
inline constexpr double manyChordsSampleRate = 8000.0;
Samples alternatingChords(int count, double gapSeconds = 0.0);
juce::String alternatingChordNames(int count);

/** A 16-bit file with the samples in the later half of its channels, so that only a mix of all hears them. */
void writeWav(const juce::File& file, std::span<const float> samples, double sampleRate, int numChannels = 1,
              int repeats = 1);

/** Separated by blanks. */
juce::String namesOf(const Core::MusicTheory::ChordList& chords);
} // namespace Orvanta::Testing
