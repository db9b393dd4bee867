#include "analysis/audio/FileAnalysis.h"

#include "analysis/audio/AnalysisEngine.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <string_view>

namespace Orvanta::Core::AudioAnalysis
{
namespace
{
/** More means a damaged header, and JUCE's readers never return from a sample frame larger than their buffer. */
constexpr unsigned int maxChannels = 256;

/** A damaged WAV file may state a chunk far larger than itself, which JUCE's reader allocates and then walks, a cue
    point at a time, for many minutes. Only the samples may run past the end, as those of a recording cut short do.
    An RF64 file is laid out alike; of its sizes only the data's may need more than four bytes, and those are in its
    first chunk. */
bool hasItsChunksWithinIt(const juce::File& file)
{
    juce::FileInputStream stream(file);
    std::array<char, 4> id {};

    if (!stream.openedOk() || stream.read(id.data(), 4) != 4)
        return true;

    if (const std::string_view container(id.data(), 4); container != "RIFF" && container != "RF64")
        return true;

    stream.skipNextBytes(8);

    while (stream.read(id.data(), 4) == 4)
    {
        const auto size = static_cast<juce::int64>(static_cast<juce::uint32>(stream.readInt()));

        if (size > stream.getNumBytesRemaining())
            return std::string_view(id.data(), 4) == "data";

        // JUCE's reader stops at an empty chunk of a kind it does not know, such as the zeros that may fill a file
        // after its data, and reads nothing beyond.
        if (size == 0 && id == std::array<char, 4> {})
            return true;

        stream.skipNextBytes(size + size % 2);
    }

    return true;
}

/** An Ogg file ends with a page, and a page takes less than 64 KB. JUCE's reader looks for the last page from the end
    of the file backwards, reading whatever lies after the stream, gigabytes of it, before it gives a sample. */
bool endsWithAnOggPage(const juce::File& file)
{
    constexpr std::string_view capture = "OggS";
    constexpr juce::int64 longestPage = 27 + 255 + 255 * 255;

    juce::FileInputStream stream(file);
    std::array<char, 4> id {};

    if (!stream.openedOk() || stream.read(id.data(), 4) != 4 || std::string_view(id.data(), 4) != capture)
        return true;

    const auto tailStart = juce::jmax(juce::int64 { 0 }, stream.getTotalLength() - longestPage);
    juce::MemoryBlock tail;

    if (!stream.setPosition(tailStart) || stream.readIntoMemoryBlock(tail, longestPage) == 0)
        return false;

    return std::string_view(static_cast<const char*>(tail.getData()), tail.getSize()).find(capture)
           != std::string_view::npos;
}

std::unique_ptr<juce::AudioFormatReader> openAudioFile(const juce::File& file)
{
    if (!hasItsChunksWithinIt(file) || !endsWithAnOggPage(file))
        return nullptr;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));

    if (reader == nullptr || reader->numChannels == 0 || reader->numChannels > maxChannels)
        return nullptr;

    return reader;
}

/** The frames to analyse. A damaged header of an uncompressed file may state a length far beyond its bytes, which
    JUCE's readers would fill with silence, for hours of analysis. */
juce::int64 lengthOf(const juce::AudioFormatReader& reader, const juce::File& file)
{
    const auto isUncompressed = reader.getFormatName() == "WAV file" || reader.getFormatName() == "AIFF file";
    const auto bytesPerFrame = static_cast<juce::int64>(reader.numChannels) * juce::jmax(1U, reader.bitsPerSample / 8);

    return isUncompressed ? juce::jmin(reader.lengthInSamples, file.getSize() / bytesPerFrame) : reader.lengthInSamples;
}

/** Whether the reader has taken the last of the file's bytes and gives only silence: what a compressed file's damaged
    header states beyond its data, which JUCE's readers fill with silence for as long as it says. */
bool isPastTheData(const juce::AudioFormatReader& reader, const juce::AudioBuffer<float>& block)
{
    return reader.input != nullptr && reader.input->isExhausted() && block.getMagnitude(0, samplesPerStep) == 0.0f;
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

    const auto length = lengthOf(*reader, file);

    for (juce::int64 start = 0; start <= length; start += samplesPerStep)
    {
        if (shouldAbandon())
            return;

        if (!reader->read(block.getArrayOfWritePointers(), block.getNumChannels(), start, samplesPerStep)
            || isPastTheData(*reader, block))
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
