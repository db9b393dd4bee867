#pragma once

#include "core/music_theory/Handles.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <span>

namespace Orvanta::Testing
{
using Samples = std::vector<float>;

void appendSines(Samples& samples, const std::vector<int>& pitches, double seconds, double sampleRate);

/** C, F, G and Am as sines, two seconds each and followed by the gap. */
Samples sineProgression(double sampleRate, double gapSeconds = 0.5);
inline const juce::String progressionNames = "Cmaj Fmaj Gmaj Am";

/** A 16-bit file with the samples in the later half of its channels, so that only a mix of all hears them. */
void writeWav(const juce::File& file, std::span<const float> samples, double sampleRate, int numChannels = 1,
              int repeats = 1);

/** Separated by blanks. */
juce::String namesOf(const Core::MusicTheory::ChordList& chords);
} // namespace Orvanta::Testing
