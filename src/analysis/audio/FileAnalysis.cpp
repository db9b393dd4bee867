#include "analysis/audio/FileAnalysis.h"

#include "analysis/audio/AnalysisEngine.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace Orvanta::Core::AudioAnalysis
{
namespace
{
/** More means a damaged header, and JUCE's readers never return from a sample frame larger than their buffer. */
constexpr unsigned int maxChannels = 256;

std::unique_ptr<juce::AudioFormatReader> openAudioFile(const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));

    if (reader == nullptr || reader->numChannels == 0 || reader->numChannels > maxChannels)
        return nullptr;

    return reader;
}

/** Leaves the mix in the first channel. */
std::span<const float> mixToMono(juce::AudioBuffer<float>& block)
{
    for (int channel = 1; channel < block.getNumChannels(); ++channel)
        block.addFrom(0, 0, block, channel, 0, samplesPerStep);

    block.applyGain(0, 0, samplesPerStep, 1.0f / static_cast<float>(block.getNumChannels()));
    return { block.getReadPointer(0), samplesPerStep };
}
} // namespace

void analyseFile(const juce::File& file, AnalysisEngine& engine, const std::function<bool()>& shouldAbandon)
{
    engine.reset();
    const auto reader = openAudioFile(file);

    if (reader == nullptr || !engine.setSampleRate(reader->sampleRate))
        return;

    juce::AudioBuffer<float> block(static_cast<int>(reader->numChannels), samplesPerStep);

    for (juce::int64 start = 0; start <= reader->lengthInSamples; start += samplesPerStep)
    {
        if (shouldAbandon())
            return;

        if (!reader->read(block.getArrayOfWritePointers(), block.getNumChannels(), start, samplesPerStep))
            break;

        engine.push(mixToMono(block));

        // At a low sample rate one block completes several frames.
        while (engine.step())
        {
        }
    }

    engine.emitCurrentChord();
}
} // namespace Orvanta::Core::AudioAnalysis
