#pragma once

#include "playback/transport/Transport.h"

#include <span>

namespace Orvanta::Playback
{
/** Adds a click to the output on every beat, with an accent on the first of the bar. The setters are for any thread. */
class Metronome final
{
public:
    /** Every mode but `off` also clicks during a count-in. */
    enum class Mode
    {
        off,
        countInOnly,
        always,
        recording
    };

    /** The mode that an index of the parameter "metronome_mode" stands for; the index is clamped. */
    static Mode modeForChoice(int choiceIndex);

    void setMode(Mode newMode) { mode = newMode; }
    Mode getMode() const { return mode; }

    /** -60 dB and below is silence. */
    void setVolume(float decibels);

    /** Cuts a sounding click, and decodes the clicks when the rate is new. Not while a block is being processed. */
    void prepareToPlay(double sampleRate);

    /** Audio thread. Adds to every channel of the buffer. */
    void processBlock(juce::AudioBuffer<float>& buffer, int numSamples, const Transport::BlockRecord& block,
                      bool recording);

private:
    bool mayClick(const Transport::BlockRecord& block, bool recording) const;
    void mixSoundingClick(juce::AudioBuffer<float>& buffer, int startSample, int endSample);

    std::atomic<Mode> mode { Mode::off };
    std::atomic<float> gain { 1.0f };

    double preparedSampleRate = 0.0;
    std::vector<float> accentClick, normalClick;

    /** What is left to play of one of the two clicks. */
    std::span<const float> soundingClick;
};
} // namespace Orvanta::Playback
