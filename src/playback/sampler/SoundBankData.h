#pragma once

#include "playback/sampler/SampleLoop.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace juce
{
class AudioFormatManager;
}

namespace Orvanta::Core::Sampler
{
struct BankDescription;

/** One sample file in memory, its crossfade already written. */
struct LoadedSample
{
    /** Frames kept behind `length`, so that a voice can interpolate past the end without a test. */
    static constexpr int guardFrames = 4;

    double sampleRate = 0.0;
    int length = 0;
    int sourceChannels = 0;
    juce::AudioBuffer<float> audio; ///< At most two channels.
    std::optional<SampleLoop> loop; ///< Fitted to `length`.
};

/** The samples of one instrument in memory. Never changed once read, so any thread may share it. */
class SoundBankData final
{
public:
    /** Reads the bank's files from its folder. A file that is missing or unreadable is logged and left out. */
    SoundBankData(const BankDescription& description, const juce::File& bankFolder,
                  juce::AudioFormatManager& formatManager);

    /** Null when the bank has no sample under that key. */
    const LoadedSample* findSample(const juce::String& key) const;

    /** What the bank counts for in the cache: whole MiB, rounded down for each sample. */
    std::int64_t getSizeInMiB() const;

private:
    std::unordered_map<juce::String, std::unique_ptr<LoadedSample>> samples;
};
} // namespace Orvanta::Core::Sampler
