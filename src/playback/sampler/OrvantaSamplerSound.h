#pragma once

#include "playback/sampler/SoundBankData.h"
#include "playback/sampler/SoundCatalogue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace Orvanta::Core::Sampler
{
/** One sample of a loaded bank, placed on a range of MIDI notes.
    Built on the loader thread; from then on it belongs to whoever renders its synthesiser. */
class OrvantaSamplerSound final : public juce::SynthesiserSound
{
public:
    /** The sample's pointer shares the ownership of its bank. */
    OrvantaSamplerSound(std::shared_ptr<const LoadedSample> sample, const SampleDescription& placement, float gain,
                        const juce::ADSR::Parameters& envelope);

    bool appliesToNote(int midiNote) override { return midiNotes.contains(midiNote); }
    bool appliesToChannel(int) override { return true; }

    const std::shared_ptr<const LoadedSample> sample;
    const juce::Range<int> midiNotes;
    const int rootNote;
    const float gain;

    /** The envelope of the notes started from now on. */
    juce::ADSR::Parameters params;
};
} // namespace Orvanta::Core::Sampler
