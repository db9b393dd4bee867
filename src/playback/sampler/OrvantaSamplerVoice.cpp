/*
 * Adds one note of a sampled sound to an output buffer. startNote() turns pitch and sample rates
 * into a step per output frame, and renderNextBlock() moves by that step, blending neighbouring
 * frames and applying the envelope. A release runs on through later blocks until the envelope
 * ends, when the voice frees itself.
 */
#include "playback/sampler/OrvantaSamplerVoice.h"

#include "core/music_theory/Pitch.h"
#include "playback/sampler/OrvantaSamplerSound.h"

#include <cmath>

namespace Orvanta::Core::Sampler
{
bool OrvantaSamplerVoice::canPlaySound(juce::SynthesiserSound* sound)
{
    return dynamic_cast<OrvantaSamplerSound*>(sound) != nullptr;
}

void OrvantaSamplerVoice::startNote(int midiNote, float velocity, juce::SynthesiserSound* soundToPlay, int)
{
    const auto* sound = dynamic_cast<OrvantaSamplerSound*>(soundToPlay);

    if (sound == nullptr)
        return;

    const auto octavesAboveRoot = static_cast<double>(midiNote - sound->rootNote) / MusicTheory::semitonesPerOctave;
    // The ratio also corrects the sample rate: an octave above the root, a 44100 Hz sample played
    // at 48000 Hz moves 2 * 44100 / 48000 = 1.8375 frames per output frame.
    pitchRatio = std::exp2(octavesAboveRoot) * sound->sample->sampleRate / getSampleRate();
    sourceSamplePosition = 0.0;
    noteGain = velocity * sound->gain;

    // The rate goes first, because setParameters() works out the envelope's steps from it.
    envelope.setSampleRate(getSampleRate());
    envelope.setParameters(sound->params);
    envelope.noteOn();
}

void OrvantaSamplerVoice::stopNote(float, bool allowTailOff)
{
    if (allowTailOff)
    {
        envelope.noteOff();
        return;
    }

    clearCurrentNote();
    envelope.reset();
}

void OrvantaSamplerVoice::setEnvelope(const juce::ADSR::Parameters& params)
{
    envelope.setParameters(params);
}

void OrvantaSamplerVoice::renderNextBlock(juce::AudioBuffer<float>& out, int startSample, int numSamples)
{
    const auto* sound = static_cast<const OrvantaSamplerSound*>(getCurrentlyPlayingSound().get());

    if (sound == nullptr)
        return;

    const auto& sample = *sound->sample;
    const auto loop = sample.loop;
    const auto* inLeft = sample.audio.getReadPointer(0);
    const auto* inRight = sample.audio.getReadPointer(sample.audio.getNumChannels() - 1);
    auto* outLeft = out.getWritePointer(0, startSample);
    auto* outRight = out.getNumChannels() > 1 ? out.getWritePointer(1, startSample) : nullptr;

    for (int frame = 0; frame < numSamples; ++frame)
    {
        // 64 bits, since a looped note keeps counting for as long as it is held.
        const auto position = static_cast<std::int64_t>(sourceSamplePosition);
        const auto alpha = static_cast<float>(sourceSamplePosition - static_cast<double>(position));
        const auto current = loop ? loop->frameAt(position) : static_cast<int>(position);
        const auto next = loop ? loop->frameAfter(current) : current + 1;

        const auto level = envelope.getNextSample() * noteGain;
        // At position 10.25 this takes 0.75 of frame 10 and 0.25 of frame 11; at a loop's end the
        // next frame is the loop's start.
        const auto left = level * ((1.0f - alpha) * inLeft[current] + alpha * inLeft[next]);
        const auto right = level * ((1.0f - alpha) * inRight[current] + alpha * inRight[next]);

        if (outRight != nullptr)
        {
            outLeft[frame] += left;
            outRight[frame] += right;
        }
        else
        {
            outLeft[frame] += (left + right) * 0.5f;
        }

        sourceSamplePosition += pitchRatio;

        if (!envelope.isActive() || (!loop && sourceSamplePosition > sample.length))
        {
            // This lets go of the sound, so rendering must return at once.
            stopNote(0.0f, false);
            return;
        }
    }
}
} // namespace Orvanta::Core::Sampler
