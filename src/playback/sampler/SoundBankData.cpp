/*
 * Reads a bank's sample files into memory and finds them again by key. The constructor opens each
 * file, cuts it to the bank's longest length, gives it its loop and crossfade, and stores it. That
 * order matters, as the loop is fitted to the kept length and the crossfade is written into audio
 * already read.
 */
#include "playback/sampler/SoundBankData.h"

#include "playback/sampler/SoundCatalogue.h"

#include "platform/BoundedReading.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>

namespace Orvanta::Core::Sampler
{
namespace
{
constexpr int maxChannels = 2;
constexpr std::int64_t bytesPerMiB = 1024 * 1024;

std::unique_ptr<LoadedSample> readSample(juce::AudioFormatReader& reader, float maxSampleLength)
{
    // At 44100 Hz a limit of 2.5 seconds keeps at most 110250 frames; a shorter file keeps its own
    // length.
    const auto maxFrames = static_cast<juce::int64>(static_cast<double>(maxSampleLength) * reader.sampleRate);

    auto sample = std::make_unique<LoadedSample>();
    sample->sampleRate = reader.sampleRate;
    sample->length = static_cast<int>(std::max<juce::int64>(0, std::min(maxFrames, reader.lengthInSamples)));
    sample->sourceChannels = static_cast<int>(reader.numChannels);
    sample->audio.setSize(std::min(sample->sourceChannels, maxChannels), sample->length + LoadedSample::guardFrames);

    // Not every format's reader fills what lies behind the end of its file.
    sample->audio.clear();
    // Reads the guard frames too, so a file cut short by the limit has its own next frames there,
    // and one that ended has zeros.
    reader.read(&sample->audio, 0, sample->audio.getNumSamples(), 0, true, true);
    return sample;
}
} // namespace

SoundBankData::SoundBankData(const BankDescription& description, const juce::File& bankFolder,
                             juce::AudioFormatManager& formatManager)
{
    for (const auto& wanted : description.samples)
    {
        // A file larger than any sample is not opened: some of JUCE's readers walk what lies after the samples.
        const auto file = bankFolder.getChildFile(wanted.fileName);
        const std::unique_ptr<juce::AudioFormatReader> reader(
            Platform::isFileWithin(file, Platform::ReadLimits::sample) ? formatManager.createReaderFor(file) : nullptr);

        if (reader == nullptr || reader->numChannels == 0)
        {
            juce::Logger::writeToLog("SoundManager::Reader Creation Failed: " + bankFolder.getFullPathName() + " "
                                     + wanted.fileName);
            continue;
        }

        auto sample = readSample(*reader, description.maxSampleLength);

        if (wanted.loop)
            sample->loop = wanted.loop->fittedTo(sample->length);

        if (sample->loop)
            sample->loop->writeCrossfade(sample->audio, description.crossfadeMode);

        // The first sample under a key stays; a later one with the same key is dropped.
        samples.try_emplace(wanted.key, std::move(sample));
    }
}

// The sample belongs to the bank, so the pointer is valid only while the bank lives.
const LoadedSample* SoundBankData::findSample(const juce::String& key) const
{
    const auto found = samples.find(key);
    return found != samples.end() ? found->second.get() : nullptr;
}

std::int64_t SoundBankData::getSizeInMiB() const
{
    std::int64_t size = 0;

    for (const auto& [key, sample] : samples)
    {
        // A stereo buffer of 200000 frames holds 400000 floats, or 1600000 bytes, and counts as 1
        // MiB; one below 1 MiB counts as 0.
        const auto values = std::int64_t { sample->audio.getNumChannels() } * sample->audio.getNumSamples();
        size += values * std::int64_t { sizeof(float) } / bytesPerMiB;
    }

    return size;
}
} // namespace Orvanta::Core::Sampler
