/*
 * Turns MIDI into the sound of one sample bank and runs it through echo, reverb, low-pass filter
 * and gain. A load silences the current bank, takes over the new one's settings and queues a read;
 * the loader thread then builds a complete synthesiser aside and offers it under `offerLock`.
 * render() swaps that offer in at the start of a block, under `lock`, which also guards the
 * effects and the envelope. Gains and cutoff are atomics that render() picks up block by block.
 * prepareToPlay() has to come first, since render() leaves the buffer alone while no channels are
 * prepared.
 */
#include "playback/sampler/SoundManager.h"

#include "playback/sampler/GainInPlace.h"
#include "playback/sampler/Silence.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Orvanta::Core::Sampler
{
namespace
{
// Presets hold ids that start with this, so with another prefix they would no longer be
// recognised.
constexpr std::string_view internalIdPrefix = "ORVANTA3-INTERNAL-";

constexpr double gainRampSeconds = 0.02;
constexpr float headroomDecibels = -12.0f;

constexpr int delayChannels = 2;
constexpr float delayFeedbackPercent = 50.0f;
constexpr float delayWidthPercent = 100.0f;
constexpr float delayCutoffHz = 10000.0f;
} // namespace

SoundManager::SoundManager(SoundLibrary& soundLibrary, int numVoices) : library(soundLibrary), voiceCount(numVoices)
{
    for (const auto channel : { SamplerDelay::Channel::left, SamplerDelay::Channel::right })
        delay.setDivision(SamplerDelay::Division::eighthDotted, channel);

    delay.setFeedback(delayFeedbackPercent);
    delay.setWidth(delayWidthPercent);

    delayLevel.setRampDurationSeconds(gainRampSeconds);
    powerGain.setRampDurationSeconds(gainRampSeconds);
}

// The cancel comes first because a load callback uses `this`; once it returns, no callback can
// touch `offeredSynth`, so `offerLock` is not needed. Both synthesisers go before the cache is
// trimmed, as their sounds keep the banks alive.
SoundManager::~SoundManager()
{
    cancellation->cancel();
    synth.reset();
    offeredSynth.reset();
    library.trimCache();
}

// Bank 41 gives "ORVANTA3-INTERNAL-41"; getInternalInstrumentIndex() reads the 41 back.
std::string SoundManager::makeInternalInstrumentId(int bankIndex)
{
    return std::string(internalIdPrefix) + std::to_string(bankIndex);
}

bool SoundManager::isInternalInstrumentId(const std::string& id)
{
    return id.find(internalIdPrefix) != std::string::npos;
}

int SoundManager::getInternalInstrumentIndex(const std::string& id)
{
    if (!isInternalInstrumentId(id))
        return 0;

    try
    {
        // Stops at the first character that is no digit, so "12b" gives 12. Without digits it
        // throws std::invalid_argument, on overflow std::out_of_range; both are a
        // std::logic_error.
        return std::stoi(id.substr(internalIdPrefix.size()));
    }
    catch (const std::logic_error&)
    {
        // Ids come from presets, so the number may be missing or too large.
        return 0;
    }
}

void SoundManager::loadSelectedSoundSamples(int requestedIndex, const std::function<void()>& onLoaded)
{
    const auto bankIndex = library.resolveBankIndex(requestedIndex);
    // Takes `lock` itself, and the mutex is not recursive, so this call has to stay outside the
    // block below.
    reset();

    {
        const std::scoped_lock guard(lock);
        reverb.setParameters(library.getReverbParameters(bankIndex));
        // Waits here for the bank: takeOfferedSounds() applies it to the new synthesiser, along
        // with any stage that was changed in the meantime.
        envelope = library.getEnvelopeParameters(bankIndex);
    }

    // The captured `this` stays valid because the destructor's cancel() waits for a running
    // callback and bars later ones. `onLoaded` runs once the synthesiser is on offer, which may be
    // before render() has swapped it in.
    const auto onBankRead = [this, bankIndex, onLoaded](const std::shared_ptr<SoundBankData>& bank)
    {
        offerSounds(bankIndex, bank);

        if (onLoaded)
            onLoaded();
    };

    library.enqueueLoad(bankIndex, onBankRead, cancellation);
}

void SoundManager::offerSounds(int bankIndex, const std::shared_ptr<SoundBankData>& bank)
{
    auto built = std::make_unique<OrvantaSynthesiser>();
    library.buildSounds(bankIndex, bank, *built, voiceCount);

    // Declared after `built`, so the lock is released first and the synthesiser that was swapped
    // out is destroyed afterwards, on the loader thread. An offer that render() has not taken yet
    // is replaced the same way: the newest bank wins.
    const std::scoped_lock guard(offerLock);
    std::swap(offeredSynth, built);
    hasOffer = true;
}

void SoundManager::takeOfferedSounds()
{
    if (!hasOffer)
        return;

    // If the loader holds the lock at this moment, `hasOffer` stays set and the next block tries
    // again.
    if (const std::unique_lock guard(offerLock, std::try_to_lock); guard.owns_lock())
    {
        std::swap(synth, offeredSynth);
        hasOffer = false;
        // Has to precede applyEnvelope(), which does nothing while this is false. As it is set
        // only after a swap with an offer, it also tells that `synth` is not null.
        isSynthPlayable = true;
        applyEnvelope();
    }
}

// Lowers flags instead of freeing the synthesisers, since the audio thread may call this too. An
// offer not yet taken is withdrawn with them.
void SoundManager::reset()
{
    const std::scoped_lock guard(lock);
    reverb.reset();
    hasOffer = false;
    isSynthPlayable = false;
}

void SoundManager::prepareToPlay(double rate, int blockSize, int numChannels)
{
    const juce::dsp::ProcessSpec spec { rate, static_cast<juce::uint32>(blockSize),
                                        static_cast<juce::uint32>(numChannels) };
    const std::scoped_lock guard(lock);

    sampleRate = static_cast<float>(rate);
    preparedChannels = numChannels;
    reverb.setSampleRate(rate);

    filter.prepare(rate, numChannels);

    // Comes before the two prepare() calls, which jump to the current target: playback starts at
    // the chosen levels instead of gliding there.
    updateGainTargets();
    powerGain.prepare(spec);
    delayLevel.prepare(spec);

    // Sized here so that the copy in addEchoes() need not allocate for blocks of up to `blockSize`
    // samples.
    delayBuffer.setSize(numChannels, blockSize);
    delay.prepare(rate, blockSize, delayChannels);
    delay.setFilterCutoff(delayCutoffHz);
}

void SoundManager::updateTempo(const juce::AudioPlayHead::PositionInfo& position)
{
    const std::scoped_lock guard(lock);
    delay.setTempo(position);
}

void SoundManager::render(juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const std::scoped_lock guard(lock);

    // The effects have state for the prepared channels only.
    const auto numChannels = std::min(output.getNumChannels(), preparedChannels);

    if (numChannels == 0)
        return;

    // Refers to the output's own samples. With 4 output channels and 2 prepared ones, the last 2
    // stay as they came.
    juce::AudioBuffer<float> buffer(output.getArrayOfWritePointers(), numChannels, output.getNumSamples());

    takeOfferedSounds();
    updateGainTargets();

    if (isSynthPlayable)
    {
        synth->setCurrentPlaybackSampleRate(static_cast<double>(sampleRate));
        synth->renderNextBlock(buffer, midi, 0, buffer.getNumSamples());
    }

    // The effects run without a playable bank too, so echoes can ring out after a reset().
    addEchoes(buffer);
    applyReverb(buffer);
    applyFilterAndGain(buffer);
}

void SoundManager::updateGainTargets()
{
    powerGain.setGainLinear(powerGainTarget);
    delayLevel.setGainLinear(delayLevelTarget);

    if (afterReadingLevels)
        afterReadingLevels();
}

void SoundManager::setSkipsSilentStages(bool shouldSkip)
{
    const std::scoped_lock guard(lock);
    skipsSilentStages = shouldSkip;
    reverb.setSkipsSilence(shouldSkip);
}

bool SoundManager::isSilent(const juce::AudioBuffer<float>& buffer) const
{
    return skipsSilentStages
           && areAllZero(buffer.getArrayOfReadPointers(), buffer.getNumChannels(), buffer.getNumSamples());
}

void SoundManager::addEchoes(juce::AudioBuffer<float>& buffer)
{
    // Adding echoes at level zero changes nothing; when the level rises again, the echo starts from silence. The level
    // is the one this block read, as the owner may set another meanwhile.
    if (skipsSilentStages && delayLevel.getGainLinear() == 0.0f && !delayLevel.isSmoothing())
    {
        isDelayIdle = true;
        return;
    }

    // Clears, once, what the delay still held from before it went idle.
    if (std::exchange(isDelayIdle, false))
        delay.reset();

    delayBuffer.makeCopyOf(buffer, true);
    delay.process(delayBuffer);
    applyGainInPlace(delayLevel, delayBuffer);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.addFrom(channel, 0, delayBuffer, channel, 0, buffer.getNumSamples());
}

void SoundManager::applyReverb(juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumChannels() > 1)
        reverb.processStereo(buffer.getWritePointer(0), buffer.getWritePointer(1), buffer.getNumSamples());
    else
        reverb.processMono(buffer.getWritePointer(0), buffer.getNumSamples());
}

void SoundManager::applyFilterAndGain(juce::AudioBuffer<float>& buffer)
{
    // setCutoff() compared the value with the rate of that moment, and the rate may have dropped
    // since: 20000 Hz passes at 48000 but lies above half of 32000.
    filter.setCutoffFrequency(LowPassFilter::limitCutoff(cutoff, sampleRate));

    // Silence through a filter at rest and a settled gain stays silence, and leaves both as they were.
    if (filter.isAtRest() && !powerGain.isSmoothing() && isSilent(buffer))
        return;

    filter.process(buffer, buffer.getNumChannels());
    buffer.applyGain(juce::Decibels::decibelsToGain(headroomDecibels));
    applyGainInPlace(powerGain, buffer);
}

void SoundManager::setAttack(float seconds)
{
    setEnvelopeStage(&juce::ADSR::Parameters::attack, seconds);
}

void SoundManager::setDecay(float seconds)
{
    setEnvelopeStage(&juce::ADSR::Parameters::decay, seconds);
}

void SoundManager::setSustain(float level)
{
    setEnvelopeStage(&juce::ADSR::Parameters::sustain, level);
}

void SoundManager::setRelease(float seconds)
{
    setEnvelopeStage(&juce::ADSR::Parameters::release, seconds);
}

// Changes one stage for both cases: a playable synthesiser gets the envelope at once, a bank still
// loading gets it when it is swapped in.
void SoundManager::setEnvelopeStage(float juce::ADSR::Parameters::*stage, float value)
{
    const std::scoped_lock guard(lock);
    envelope.*stage = value;
    applyEnvelope();
}

void SoundManager::applyEnvelope()
{
    if (isSynthPlayable)
        synth->applyEnvelope(envelope);
}

juce::ADSR::Parameters SoundManager::getEnvelope() const
{
    const std::scoped_lock guard(lock);
    return envelope;
}

void SoundManager::setCutoff(float hz)
{
    // At a rate of 44100 anything from 22050 Hz up is ignored. So is NaN, for which the
    // comparisons are false.
    if (hz > 0.0f && hz < sampleRate * 0.5f)
        cutoff = hz;
}

void SoundManager::setReverbAmount(float percent)
{
    const std::scoped_lock guard(lock);

    // Starting from the current parameters keeps the room size and the rest as the bank set them.
    // 30 percent gives 0.3 wet and 0.7 dry.
    auto parameters = reverb.getParameters();
    parameters.wetLevel = percent / 100.0f;
    parameters.dryLevel = 1.0f - parameters.wetLevel;
    reverb.setParameters(parameters);
}

juce::Reverb::Parameters SoundManager::getReverbParameters() const
{
    const std::scoped_lock guard(lock);
    return reverb.getParameters();
}
} // namespace Orvanta::Core::Sampler
