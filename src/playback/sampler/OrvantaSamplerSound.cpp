/*
 * Builds a sound from a loaded sample and its placement; of its fields, the envelope alone can
 * change later, and a voice copies it when a note starts.
 */
#include "playback/sampler/OrvantaSamplerSound.h"

namespace Orvanta::Core::Sampler
{
OrvantaSamplerSound::OrvantaSamplerSound(std::shared_ptr<const LoadedSample> loadedSample,
                                         const SampleDescription& placement, float linearGain,
                                         const juce::ADSR::Parameters& envelope)
    : sample(std::move(loadedSample)),
      midiNotes(placement.midiNotes),
      rootNote(placement.rootNote),
      gain(linearGain),
      params(envelope)
{
}
} // namespace Orvanta::Core::Sampler
