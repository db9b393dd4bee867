#pragma once

#include "playback/sampler/SoundManager.h"

#include <initializer_list>
#include <span>

namespace Orvanta::Testing
{
/** Some rendered audio, and ways to measure it. Times are in seconds. */
struct Recording
{
    /** The left channel between two times. */
    std::span<const float> between(double from, double to) const;

    float peak() const { return audio.getMagnitude(0, audio.getNumSamples()); }

    /** The RMS level of all channels, in decibels. */
    double level(double from, double to) const;

    struct Pitch
    {
        double cents = 0.0;       ///< Above the expected frequency.
        double periodicity = 0.0; ///< 1 when the wave repeats exactly, near 0 for noise or another note.
    };

    /** Finds the period, within a semitone of the expected one, after which the wave best repeats. */
    Pitch pitchNear(double expectedHz, double from, double to) const;

    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
};

/** Plays a SoundManager block by block, as a track does. */
class SamplerPlayer final
{
public:
    static constexpr int blockSize = 128;

    explicit SamplerPlayer(Core::Sampler::SoundLibrary& library, double sampleRate = 44100.0, int numChannels = 2);

    /** Returns once the bank has been read. */
    void load(int bankIndex);

    /** Also takes the reverb out and lets its levels settle, so that the output is just the notes at half their level.
     */
    void loadDry(int bankIndex);

    /** These take effect at the start of the next recording. */
    void press(std::initializer_list<int> midiNotes, int velocity = 127);
    void release(int midiNote);

    Recording record(double seconds);

    Core::Sampler::SoundManager sampler;

private:
    const double sampleRate;
    const int numChannels;
    juce::MidiBuffer pendingMidi;
};
} // namespace Orvanta::Testing
