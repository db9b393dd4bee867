#pragma once

#include "playback/sampler/LowPassFilter.h"
#include "playback/sampler/OrvantaSynthesiser.h"
#include "playback/sampler/SamplerDelay.h"
#include "playback/sampler/SamplerReverb.h"
#include "playback/sampler/SoundLibrary.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Orvanta::Core::Sampler
{
/** One playable built-in instrument: a bank of the SoundLibrary, through delay, reverb and a low-pass filter.
    It is silent until it has been prepared, a bank has loaded and setPowerGain() has been called.

    Construct, load and destroy it on the message thread. updateTempo() and render() belong to the audio thread; the
    rest may be called from either. The loader builds each bank's voices aside and render() picks them up, so the audio
    thread neither waits for the loader nor frees anything. */
class SoundManager final
{
public:
    /** Each bank it loads plays on that many voices. */
    explicit SoundManager(SoundLibrary& library, int voiceCount = SoundLibrary::defaultVoiceCount);

    /** Cancels the loads that have not finished. */
    ~SoundManager();

    /** The id under which a track names a built-in instrument. */
    static std::string makeInternalInstrumentId(int bankIndex);
    static bool isInternalInstrumentId(const std::string& id);

    /** 0 for an id that is not a built-in instrument's, or that has no usable number. */
    static int getInternalInstrumentIndex(const std::string& id);

    /** Falls silent, takes the bank's envelope and reverb at once, and plays the bank as soon as it has been read.
        `onLoaded` is then called on the loader thread. */
    void loadSelectedSoundSamples(int bankIndex, const std::function<void()>& onLoaded = {});

    /** Cuts the reverb's tail and plays no notes until the next load has finished. */
    void reset();

    void prepareToPlay(double sampleRate, int blockSize, int numChannels);

    /** Times the delay; call it before each render(). */
    void updateTempo(const juce::AudioPlayHead::PositionInfo& position);

    /** Adds the notes into the buffer, then runs the effects over all of it. A stage that silence would leave as it
        is does not run while its input is silent, nor an echo whose level is zero. */
    void render(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi);

    /** When off, every stage runs in every block, as a reference to compare with. */
    void setSkipsSilentStages(bool shouldSkip);

    void setAttack(float seconds);
    void setDecay(float seconds);
    void setSustain(float level);
    void setRelease(float seconds);
    juce::ADSR::Parameters getEnvelope() const;

    /** Ignored unless the frequency lies between 0 and half the sample rate. */
    void setCutoff(float hz);

    /** Sets the wet level to this share and the dry level to the rest. */
    void setReverbAmount(float percent);
    juce::Reverb::Parameters getReverbParameters() const;

    /** Linear gains, 0 at first, that glide to their new value. Each block reads them once, as it starts. */
    void setPowerGain(float gain) { powerGainTarget = gain; }
    void setDelayLevel(float gain) { delayLevelTarget = gain; }

    /** For tests: called in render() right after it has read the gains, so that a test can change them before the
        block has used them. */
    std::function<void()> afterReadingLevels;

private:
    void offerSounds(int bankIndex, const std::shared_ptr<SoundBankData>& bank);
    void takeOfferedSounds();
    void setEnvelopeStage(float juce::ADSR::Parameters::*stage, float value);
    void applyEnvelope();
    void updateGainTargets();
    void addEchoes(juce::AudioBuffer<float>& buffer);
    void applyReverb(juce::AudioBuffer<float>& buffer);
    void applyFilterAndGain(juce::AudioBuffer<float>& buffer);
    bool isSilent(const juce::AudioBuffer<float>& buffer) const;

    SoundLibrary& library;
    const int voiceCount;
    const std::shared_ptr<SoundLibrary::Cancellation> cancellation = std::make_shared<SoundLibrary::Cancellation>();

    std::atomic<float> sampleRate { 44100.0f };
    std::atomic<float> cutoff { 20000.0f };
    std::atomic<float> powerGainTarget { 0.0f };
    std::atomic<float> delayLevelTarget { 0.0f };

    /** Guards `offeredSynth`. The audio thread only tries it. */
    std::mutex offerLock;

    /** The newest bank's synthesiser while `hasOffer` is set; after that the one it replaced, for the loader to free.
     */
    std::unique_ptr<OrvantaSynthesiser> offeredSynth;
    std::atomic<bool> hasOffer { false };

    /** Guards everything below. The loader never takes it. */
    mutable std::mutex lock;

    std::unique_ptr<OrvantaSynthesiser> synth;
    bool isSynthPlayable = false;
    int preparedChannels = 0;
    juce::ADSR::Parameters envelope;

    bool skipsSilentStages = true;

    SamplerDelay delay;
    juce::AudioBuffer<float> delayBuffer;
    juce::dsp::Gain<float> delayLevel;

    /** Set while the echo is at level zero and does not run: it starts again from silence. */
    bool isDelayIdle = false;

    SamplerReverb reverb;
    LowPassFilter filter;
    juce::dsp::Gain<float> powerGain;

    JUCE_DECLARE_NON_COPYABLE(SoundManager)
};
} // namespace Orvanta::Core::Sampler
