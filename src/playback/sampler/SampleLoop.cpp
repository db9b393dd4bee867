/*
 * Fits a loop to a sample's length and blends the audio at its end so that it leads into its
 * start. fittedTo() comes first, as its limits keep the crossfade from reaching before frame 0.
 */
#include "playback/sampler/SampleLoop.h"

#include <algorithm>
#include <cmath>

namespace Orvanta::Core::Sampler
{
std::optional<SampleLoop> SampleLoop::fittedTo(int sampleLength) const
{
    if (loopStart < 0 || loopEnd < 0)
        return std::nullopt;

    auto fitted = *this;
    fitted.loopEnd = std::min(loopEnd, sampleLength);

    const auto framesRepeated = std::abs(fitted.loopLength());

    if (framesRepeated == 0 || framesRepeated > sampleLength - loopStart)
        return std::nullopt;

    fitted.crossfadeLength = std::min({ crossfadeLength, loopStart, fitted.loopEnd + 1 });
    return fitted;
}

void SampleLoop::writeCrossfade(juce::AudioBuffer<float>& audio, CrossfadeMode crossfadeMode) const
{
    // Linear shares add up to one; with equal power the squares of the gains do.
    const auto gainFor = [crossfadeMode](float share)
    { return crossfadeMode == CrossfadeMode::linear ? share : std::sqrt(share); };

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        auto* frames = audio.getWritePointer(channel);

        for (int distance = crossfadeLength - 1; distance >= 0; --distance)
        {
            // With a length of 4 the end's share runs 0.75, 0.5, 0.25, 0, so the last frame
            // becomes the one at loopStart.
            const auto shareOfEnd = static_cast<float>(distance) / static_cast<float>(crossfadeLength);
            auto& frame = frames[loopEnd - distance];
            frame = gainFor(1.0f - shareOfEnd) * frames[loopStart - distance] + gainFor(shareOfEnd) * frame;
        }
    }
}
} // namespace Orvanta::Core::Sampler
