#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Orvanta::Core::Sampler
{
/** Plays one note of an OrvantaSamplerSound: resampled to its pitch, looped, and shaped by the envelope.
    Audio thread only. */
class OrvantaSamplerVoice final : public juce::SynthesiserVoice
{
public:
    bool canPlaySound(juce::SynthesiserSound* sound) override;
    void startNote(int midiNote, float velocity, juce::SynthesiserSound* sound, int pitchWheel) override;
    void stopNote(float velocity, bool allowTailOff) override;

    void pitchWheelMoved(int) override {}
    void controllerMoved(int, int) override {}

    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock(juce::AudioBuffer<float>& out, int startSample, int numSamples) override;

    /** Changes the envelope of the note that is sounding. */
    void setEnvelope(const juce::ADSR::Parameters& params);

private:
    juce::ADSR envelope;
    double pitchRatio = 0.0;
    double sourceSamplePosition = 0.0; ///< Frames travelled; never wrapped by a loop.
    float noteGain = 0.0f;
};
} // namespace Orvanta::Core::Sampler
