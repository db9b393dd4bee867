#include "playback/sampler/OrvantaSynthesiser.h"

#include "playback/sampler/OrvantaSamplerSound.h"
#include "playback/sampler/OrvantaSamplerVoice.h"

namespace Orvanta::Core::Sampler
{
void OrvantaSynthesiser::noteOn(int channel, int midiNote, float velocity)
{
    const juce::ScopedLock guard(lock);

    for (auto* candidate : sounds)
    {
        auto* sound = dynamic_cast<OrvantaSamplerSound*>(candidate);

        if (sound != nullptr && sound->appliesToNote(midiNote))
        {
            auto shortened = sound->params;
            shortened.release *= 0.5f;
            setEnvelopeOfSoundingNote(channel, midiNote, shortened);
        }
    }

    // This releases the voices that still play the note, and starts a new one.
    juce::Synthesiser::noteOn(channel, midiNote, velocity);
}

void OrvantaSynthesiser::applyEnvelope(const juce::ADSR::Parameters& envelope)
{
    const juce::ScopedLock guard(lock);

    for (auto* candidate : sounds)
        if (auto* sound = dynamic_cast<OrvantaSamplerSound*>(candidate))
            sound->params = envelope;
}

void OrvantaSynthesiser::setEnvelopeOfSoundingNote(int channel, int midiNote, const juce::ADSR::Parameters& envelope)
{
    for (auto* candidate : voices)
        if (candidate->getCurrentlyPlayingNote() == midiNote && candidate->isPlayingChannel(channel))
            if (auto* voice = dynamic_cast<OrvantaSamplerVoice*>(candidate))
                voice->setEnvelope(envelope);
}
} // namespace Orvanta::Core::Sampler
