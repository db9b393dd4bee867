#pragma once

#include "SoundFontPlayer.h"
#include "playback/sampler/SoundCatalogue.h"

namespace Orvanta::SoundBanks
{
/** Makes the sample files of one bank from its recipe in the bank table. Throws RenderError. One for each thread. */
class BankRenderer final
{
public:
    BankRenderer(const Core::Sampler::BankDescription& bank, juce::var recipe, const juce::File& soundFont);

    void renderInto(const juce::File& bankFolder);

private:
    Take takeFor(const Core::Sampler::SampleDescription& sample) const;
    Audio renderSample(const Core::Sampler::SampleDescription& sample);
    Audio mixLayers(Take& take);
    Audio renderLayer(const juce::var& layer, Take& take);
    Audio playSource(const juce::String& name, Take& take, Settings& settings);
    void setLevel(Audio& audio, const Take& take) const;

    const Core::Sampler::BankDescription& bank;
    const juce::var recipe;
    SoundFontPlayer soundFontPlayer;
};
} // namespace Orvanta::SoundBanks
