#pragma once

#include "playback/sampler/SampleLoop.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Orvanta::SoundBanks
{
inline constexpr double sampleRate = 44100.0;
inline constexpr double twoPi = juce::MathConstants<double>::twoPi;

/** Always stereo while a sample is being made. */
using Audio = juce::AudioBuffer<float>;

enum Channel
{
    left,
    right,
    channelCount
};

inline int framesIn(double seconds)
{
    return juce::roundToInt(seconds * sampleRate);
}

inline double secondsAt(int frame)
{
    return frame / sampleRate;
}

inline double ratioOfCents(double cents)
{
    return std::exp2(cents / 1200.0);
}

inline Audio makeSilence(int length)
{
    Audio audio(channelCount, length);
    audio.clear();
    return audio;
}

/** The note that is being recorded. */
struct Take
{
    int midiNote = 0;
    int length = 0; ///< In frames.
    std::optional<Core::Sampler::SampleLoop> loop;

    /** Seeded for each sample, so that every build makes the same sounds. */
    juce::Random random;

    double frequency() const { return juce::MidiMessage::getMidiNoteInHertz(midiNote); }

    /** A setting given for middle C, at this note: with a tracking of 1 it doubles with every octave. */
    double tracked(double valueAtMiddleC, double tracking) const
    {
        constexpr int middleC = 60;
        return valueAtMiddleC * ratioOfCents(100.0 * (midiNote - middleC) * tracking);
    }

    /** The nearest frequency that fits a whole number of cycles into the loop, so that the loop closes by itself. */
    double loopable(double hz) const
    {
        if (!loop)
            return hz;

        const auto loopSeconds = secondsAt(loop->loopLength());
        return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
    }
};
} // namespace Orvanta::SoundBanks
