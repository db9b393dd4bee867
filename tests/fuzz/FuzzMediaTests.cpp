// Damaged MIDI and audio files, through the detection from a file that a drop or the chord-set panel starts.

#include "analysis/detection/AudioAnalyser.h"
#include "analysis/detection/DetectionChordSetManager.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/data/chord_sets/ChordSet.h"
#include "fuzz/FuzzRun.h"
#include "fuzz/Mutator.h"
#include "plugin/DataFolders.h"
#include "plugin/export/ExportOptions.h"
#include "support/AssertionWatch.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace Orvanta::Testing
{
namespace
{
using namespace Plugin;

const juce::MemoryBlock& anyOf(Mutator& mutator, const std::vector<juce::MemoryBlock>& seeds)
{
    return seeds[static_cast<size_t>(mutator.nextInt(static_cast<int>(seeds.size())))];
}

void putBigEndian(juce::MemoryBlock& data, size_t at, juce::uint32 value, size_t width)
{
    for (size_t i = 0; i < width && at + i < data.getSize(); ++i)
        data[at + i] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

void putLittleEndian(juce::MemoryBlock& data, size_t at, juce::uint32 value, size_t width)
{
    for (size_t i = 0; i < width && at + i < data.getSize(); ++i)
        data[at + i] = static_cast<char>(value >> (8 * i));
}

/** The fields of the header and the first track, and events that a reader may not expect, inserted at the start of
    the first track, whose length grows to hold them. */
juce::MemoryBlock damageMidi(Mutator& mutator, const std::vector<juce::MemoryBlock>& seeds)
{
    auto data = anyOf(mutator, seeds);

    if (mutator.chance(40) || data.getSize() < 22)
        return mutator.mutateBytes(data, seeds);

    static const std::vector<std::vector<juce::uint8>> events {
        { 0x00, 0xff, 0x51, 0x03, 0x00, 0x00, 0x00 },       // a tempo of zero
        { 0x00, 0xff, 0x58, 0x04, 0x04, 0x7f, 0x18, 0x08 }, // a huge time signature
        { 0x00, 0xf0, 0x8f, 0xff, 0xff, 0x7f },             // system exclusive, longer than the file
        { 0x8f, 0xff, 0xff, 0x7f, 0x90, 0x3c, 0x40 },       // the longest delta time
        { 0x00, 0xff, 0x2f, 0x00 },                         // an early end of track
        { 0x00, 0x90, 0x3c, 0x40 },                         // a note that never ends
        { 0x00, 0x80, 0x3c, 0x40 },                         // an end without a start
        { 0x00, 0x3c, 0x40 },                               // running status without a status
        { 0x00, 0xff, 0x7f, 0x8f, 0xff, 0xff, 0xff, 0x7f }, // a meta event of impossible length
        { 0x00, 0xc0 },                                     // a program change cut off
        { 0x00, 0x90, 0x3c, 0x00, 0x00, 0x90, 0x3c, 0x7f }, // a note-on of velocity zero, then one
    };

    for (int change = 1 + mutator.nextInt(3); --change >= 0;)
    {
        switch (mutator.nextInt(5))
        {
            case 0:
                putBigEndian(data, 8, mutator.oddNumber(), 2);
                break; // format
            case 1:
                putBigEndian(data, 10, mutator.oddNumber(), 2);
                break; // number of tracks
            case 2:
                putBigEndian(data, 12, mutator.oddNumber(), 2);
                break; // division, or SMPTE frames
            case 3:
                putBigEndian(data, 18, mutator.oddNumber(), 4);
                break; // the first track's length

            default:
            {
                const auto& event = events[static_cast<size_t>(mutator.nextInt(static_cast<int>(events.size())))];
                const auto repeats = mutator.chance(80) ? 1 : 1 + mutator.nextInt(2000);

                for (int i = 0; i < repeats; ++i)
                    data.insert(event.data(), event.size(), 22);

                const auto length = juce::ByteOrder::bigEndianInt(data.begin() + 18);
                putBigEndian(data, 18, length + static_cast<juce::uint32>(event.size() * static_cast<size_t>(repeats)),
                             4);
                break;
            }
        }
    }

    return data;
}

/** Where the chunk starts, or nothing. */
std::optional<size_t> findChunk(const juce::MemoryBlock& data, const char* name)
{
    for (size_t at = 12; at + 8 <= data.getSize();)
    {
        if (std::memcmp(data.begin() + at, name, 4) == 0)
            return at;

        at += 8 + juce::ByteOrder::littleEndianInt(data.begin() + at + 4);
        at += at % 2;
    }

    return std::nullopt;
}

/** The fields of a WAV file's format and data chunks, and chunks added, repeated or lying about their size. */
juce::MemoryBlock damageAudio(Mutator& mutator, const std::vector<juce::MemoryBlock>& seeds)
{
    auto data = anyOf(mutator, seeds);
    const auto format = findChunk(data, "fmt ");

    if (mutator.chance(40) || !format || std::memcmp(data.getData(), "RIFF", 4) != 0)
        return mutator.mutateBytes(data, seeds);

    static constexpr std::pair<size_t, size_t> formatFields[] {
        { 8, 2 }, { 10, 2 }, { 12, 4 }, { 16, 4 }, { 20, 2 }, { 22, 2 }, { 4, 4 },
    };

    for (int change = 1 + mutator.nextInt(3); --change >= 0;)
    {
        switch (mutator.nextInt(5))
        {
            case 0:
            case 1:
            {
                const auto [offset, width] = formatFields[mutator.nextInt(static_cast<int>(std::size(formatFields)))];
                putLittleEndian(data, *format + offset, mutator.oddNumber(), width);
                break;
            }

            case 2:
                if (const auto samples = findChunk(data, "data"))
                    putLittleEndian(data, *samples + 4, mutator.oddNumber(), 4);
                break;

            case 3:
                putLittleEndian(data, 4, mutator.oddNumber(), 4);
                break;

            default: // another chunk before the format, with a size that may be false
            {
                static const char* const names[] { "LIST", "smpl", "cue ", "bext", "fmt ", "data", "ds64", "junk" };
                juce::MemoryBlock chunk(names[mutator.nextInt(static_cast<int>(std::size(names)))], 4);
                const auto size = mutator.chance(50) ? mutator.oddNumber() : 16u;
                chunk.append(&size, 4);
                juce::MemoryBlock body(16);
                chunk.append(body.getData(), body.getSize());
                data.insert(chunk.getData(), chunk.getSize(), 12);
                break;
            }
        }
    }

    return data;
}

juce::MemoryBlock exportedMidi(bool singleTrack)
{
    TestProcessor processor;
    processor.addChords({ cMajor, gMajor, aMinor });
    processor.addPhrase(processor.addTrack(), 0.0, bar, { { beat, 40, beat, 90 } });
    const auto file = testHome().getChildFile(singleTrack ? "single.mid" : "all.mid");
    EXPECT_TRUE(processor->exportMidiFile({ .file = file, .singleTrack = singleTrack }));
    return contentsOf(file);
}

/** A C major chord for a third of a second, as the program's export or another program would write it. */
juce::MemoryBlock writtenAudio(juce::AudioFormat&& format, double sampleRate, int channels, int bits)
{
    juce::AudioBuffer<float> audio(channels, static_cast<int>(sampleRate / 3));

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto time = i / sampleRate;
            audio.setSample(channel, i,
                            0.2f
                                * static_cast<float>(std::sin(2 * juce::MathConstants<double>::pi * 261.63 * time)
                                                     + std::sin(2 * juce::MathConstants<double>::pi * 329.63 * time)
                                                     + std::sin(2 * juce::MathConstants<double>::pi * 392.0 * time)));
        }

    auto stream = std::make_unique<juce::MemoryOutputStream>();
    auto& bytes = *stream;
    {
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(stream.release(), sampleRate, static_cast<unsigned>(channels), bits, {}, 0));
        EXPECT_NE(writer, nullptr);
        writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
        writer->flush();
        return bytes.getMemoryBlock();
    }
}

/** What the detection from a file leaves behind is saved as a set that can be read. */
void expectDetectionSavesWhole(TestProcessor& processor)
{
    const auto result = processor->getDetectionChordSetManager().saveCurrentDetectionToChordSets();
    EXPECT_NE(result, DetectionChordSetManager::SaveResult::failed);

    for (const auto& file : getDetectionFolder().findChildFiles(juce::File::findFiles, true))
    {
        const auto xml = juce::parseXML(file);
        EXPECT_TRUE(Core::Data::ChordSet::isValidChordSetXml(xml.get())) << file.loadFileAsString();
        file.deleteFile();
    }
}

void damageMidiFiles(const FuzzRun& run)
{
    const std::vector seeds { exportedMidi(false), exportedMidi(true) };
    ASSERT_GT(seeds[0].getSize(), 22u);

    TestProcessor processor;
    const auto file = testHome().getChildFile("Damaged.mid");
    juce::MemoryBlock input;

    // JUCE's MIDI file reader hands each event's bytes to MidiMessage, which asserts when a damaged track gives it a
    // byte that cannot start a message; it reads that event as a short one and goes on, and nothing else can read it.
    const Testing::ScopedAllowedAssertion damagedEvent { "juce_MidiMessage.cpp:107",
                                                         "a damaged MIDI track held a byte that starts no message" };

    run.forEachCase(
        "midi-file",
        [&](int index)
        {
            Mutator mutator(run.seedOf(index));
            input = damageMidi(mutator, seeds);
            ASSERT_TRUE(writeWhole(file, input));

            // The file ends in a step after its last chord's.
            processor->getMidiAnalyser().analyseMidiFile(file);
            ASSERT_TRUE(pumpUntil([&] { return !processor->getMidiAnalyser().isAnalysingFile(); }));
            processor.settle();
            EXPECT_TRUE(holdsExactly(file, input));

            if (index % 5 == 0)
                expectDetectionSavesWhole(processor);
        },
        [&] { return input; });
}
} // namespace

TEST(FuzzMidiFiles, ADamagedFileNeitherCrashesNorHangsTheDetectionAndIsLeftAsItWas)
{
    damageMidiFiles(FuzzRun::fromEnvironment(500));
}

// Cases of the default seed past the count that CI runs, whose damage left no bytes: the detection must meet an
// empty file, not a missing one.
TEST(FuzzMidiFiles, AnEmptyFileIsMetAsOne)
{
    damageMidiFiles(FuzzRun::ofCases({ 2811, 2893 }, expectNoBytes));
}

TEST(FuzzAudioFiles, ADamagedFileNeitherCrashesNorHangsTheDetectionAndIsLeftAsItWas)
{
    const auto run = FuzzRun::fromEnvironment(300);

    // JUCE's WAV reader takes the texts of a broadcast chunk as UTF-8 without checking them, and String asserts on a
    // damaged one, which it still reads.
    const Testing::ScopedAllowedAssertion damagedChunkText { "juce_String.cpp:2134",
                                                             "a damaged WAV file held a text that is not UTF-8" };
    const std::vector<std::pair<juce::String, juce::MemoryBlock>> written {
        { ".wav", writtenAudio(juce::WavAudioFormat(), 44100.0, 2, 16) },
        { ".wav", writtenAudio(juce::WavAudioFormat(), 48000.0, 1, 24) },
        { ".wav", writtenAudio(juce::WavAudioFormat(), 22050.0, 2, 32) },
        { ".aiff", writtenAudio(juce::AiffAudioFormat(), 44100.0, 2, 16) },
        { ".flac", writtenAudio(juce::FlacAudioFormat(), 44100.0, 1, 16) },
    };
    std::vector<juce::MemoryBlock> seeds;

    for (const auto& [extension, data] : written)
        seeds.push_back(data);

    TestProcessor processor;
    auto& analyser = processor->getAudioAnalyser();
    juce::MemoryBlock input;

    run.forEachCase(
        "audio-file",
        [&](int index)
        {
            Mutator mutator(run.seedOf(index));
            const auto& extension =
                written[static_cast<size_t>(mutator.nextInt(static_cast<int>(written.size())))].first;
            input = damageAudio(mutator, seeds);
            const auto file = testHome().getChildFile("Damaged" + extension);
            ASSERT_TRUE(writeWhole(file, input));

            analyser.analyseFile(file);
            EXPECT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }, std::chrono::minutes(1)));
            processor.runBlock();
            EXPECT_TRUE(holdsExactly(file, input));

            if (index % 5 == 0)
                expectDetectionSavesWhole(processor);
        },
        [&] { return input; });
}

} // namespace Orvanta::Testing
