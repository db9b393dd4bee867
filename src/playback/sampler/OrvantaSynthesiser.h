#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Orvanta::Core::Sampler
{
/** The sampler's synthesiser. A note struck again while it still sounds fades in half its release time, so that
    repeated notes do not pile up. With all voices busy, JUCE's rule takes the oldest one that is neither the lowest
    nor the highest held note.
    Filled on the loader thread (SoundLibrary::buildSounds), then played on the audio thread. */
class OrvantaSynthesiser final : public juce::Synthesiser
{
public:
    void noteOn(int channel, int midiNote, float velocity) override;

    /** Gives every sound this envelope. Notes that are sounding keep the one they started with. */
    void applyEnvelope(const juce::ADSR::Parameters& envelope);

protected:
    /** Renders the voices that sound, where JUCE asks every voice, silent or not: a track plays a few notes at a time
        on many voices. */
    using juce::Synthesiser::renderVoices;
    void renderVoices(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override;

private:
    /** JUCE's rule, without the list that JUCE allocates for it. */
    juce::SynthesiserVoice* findVoiceToSteal(juce::SynthesiserSound*, int channel, int midiNote) const override;

    void setEnvelopeOfSoundingNote(int channel, int midiNote, const juce::ADSR::Parameters& envelope);
};
} // namespace Orvanta::Core::Sampler
