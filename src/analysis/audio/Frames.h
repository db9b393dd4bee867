#pragma once

#include "core/music_theory/Pitch.h"

#include <array>

/** What the stages of the audio analysis hand to each other. */
namespace Orvanta::Core::AudioAnalysis
{
/** All input is converted to this rate first. */
inline constexpr double analysisSampleRate = 44100.0;

/** The most input samples that one step takes in. */
inline constexpr int samplesPerStep = 1024;

inline constexpr int frameOrder = 12;
inline constexpr std::size_t frameSize = 1 << frameOrder;
inline constexpr std::size_t hopSize = frameSize / 2;

using AudioFrame = std::array<float, frameSize>;

/** The strength of each pitch class in one frame, from 0 to 1. It starts at A, the tuning reference. */
using ChromaFrame = std::array<float, MusicTheory::semitonesPerOctave>;
inline constexpr int firstChromaPitchClass = 9;

struct Chroma
{
    ChromaFrame treble {};
    ChromaFrame bass {};
};
} // namespace Orvanta::Core::AudioAnalysis
