/*
 * Extends JUCE's synthesiser with a shorter fade for repeated notes and its own choice of voice to
 * steal. noteOn() first changes the envelopes of the voices on that note, then hands over to JUCE,
 * which releases them and may ask findVoiceToSteal() for a voice. Envelopes are kept twice: in the
 * sounds for notes to come, and in the voices for notes under way.
 */
#include "playback/sampler/OrvantaSynthesiser.h"

#include "playback/sampler/OrvantaSamplerSound.h"
#include "playback/sampler/OrvantaSamplerVoice.h"

namespace Orvanta::Core::Sampler
{
void OrvantaSynthesiser::noteOn(int channel, int midiNote, float velocity)
{
    // JUCE's lock may be taken again by the same thread, as the base noteOn() does.
    const juce::ScopedLock guard(lock);

    for (auto* candidate : sounds)
    {
        auto* sound = dynamic_cast<OrvantaSamplerSound*>(candidate);

        if (sound != nullptr && sound->appliesToNote(midiNote))
        {
            // A copy, so the new note still starts with the full release: 0.4 s stays in the sound
            // while the old voice gets 0.2 s.
            auto shortened = sound->params;
            shortened.release *= 0.5f;
            setEnvelopeOfSoundingNote(channel, midiNote, shortened);
        }
    }

    // This releases the voices that still play the note, and starts a new one.
    juce::Synthesiser::noteOn(channel, midiNote, velocity);
}

void OrvantaSynthesiser::renderVoices(juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    for (auto* voice : voices)
        if (voice->isVoiceActive())
            voice->renderNextBlock(buffer, startSample, numSamples);
}

juce::SynthesiserVoice* OrvantaSynthesiser::findVoiceToSteal(juce::SynthesiserSound*, int, int midiNote) const
{
    const juce::SynthesiserVoice* lowest = nullptr;
    const juce::SynthesiserVoice* highest = nullptr;

    for (const auto* voice : voices)
    {
        // Released voices get no protection as outer notes; those held by a pedal do.
        if (voice->isPlayingButReleased())
            continue;

        if (lowest == nullptr || voice->getCurrentlyPlayingNote() < lowest->getCurrentlyPlayingNote())
            lowest = voice;

        if (highest == nullptr || voice->getCurrentlyPlayingNote() > highest->getCurrentlyPlayingNote())
            highest = voice;
    }

    // The first is missed least.
    enum class Loss
    {
        sameNote,
        released,
        heldByPedal,
        innerNote,
        topNote,
        bassNote
    };

    const auto lossOf = [&](const juce::SynthesiserVoice* voice)
    {
        if (voice->getCurrentlyPlayingNote() == midiNote)
            return Loss::sameNote;

        // A single held note is both lowest and highest, and counts as the bass.
        if (voice == lowest || voice == highest)
            return voice == lowest ? Loss::bassNote : Loss::topNote;

        if (voice->isPlayingButReleased())
            return Loss::released;

        return voice->isKeyDown() ? Loss::innerNote : Loss::heldByPedal;
    };

    // Equal losses go to the older voice. With 48, 60, 64 and 72 held and 67 arriving, the older
    // of 60 and 64 is taken.
    const auto goesFirst = [&](const auto* a, const auto* b)
    { return lossOf(a) != lossOf(b) ? lossOf(a) < lossOf(b) : a->wasStartedBefore(*b); };

    return voices.isEmpty() ? nullptr : *std::min_element(voices.begin(), voices.end(), goesFirst);
}

void OrvantaSynthesiser::applyEnvelope(const juce::ADSR::Parameters& envelope)
{
    const juce::ScopedLock guard(lock);

    for (auto* candidate : sounds)
        if (auto* sound = dynamic_cast<OrvantaSamplerSound*>(candidate))
            sound->params = envelope;
}

// Takes no lock itself; noteOn() already holds it.
void OrvantaSynthesiser::setEnvelopeOfSoundingNote(int channel, int midiNote, const juce::ADSR::Parameters& envelope)
{
    for (auto* candidate : voices)
        if (candidate->getCurrentlyPlayingNote() == midiNote && candidate->isPlayingChannel(channel))
            if (auto* voice = dynamic_cast<OrvantaSamplerVoice*>(candidate))
                voice->setEnvelope(envelope);
}
} // namespace Orvanta::Core::Sampler
