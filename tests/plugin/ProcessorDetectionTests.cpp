#include "analysis/audio/TestAudio.h"
#include "analysis/detection/AudioAnalyser.h"
#include "analysis/detection/DetectionChordSetManager.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/Chord.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace Orvanta::Plugin
{
namespace
{
using namespace Orvanta::Testing;
namespace Ids = ParameterIds;

/** A processor at a sample rate, and the chords on its detection track. */
class Detection
{
public:
    explicit Detection(double sampleRate = TestProcessor::defaultSampleRate)
    {
        processor.prepare(sampleRate, static_cast<int>(sampleRate / 100.0));
        processor.settle();
    }

    Core::MusicTheory::ChordList chords() const
    {
        constexpr auto allowWithoutScale = true;
        const auto& arrangement = *processor->getAnalyseArrangement();
        Core::MusicTheory::ChordList found;

        for (const auto uid : arrangement.getMasterTrack()->getClipUidsSortedByStart())
            found.push_back(arrangement.getNoteSequence(uid)->getChord()->getChord(allowWithoutScale));

        return found;
    }

    juce::String names() const { return namesOf(chords()); }

    juce::String analyse(const juce::File& file)
    {
        auto& analyser = processor->getAudioAnalyser();
        analyser.analyseFile(file);
        EXPECT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }, std::chrono::minutes(2)));
        return names();
    }

    /** The same in both channels of the side-chain, a block at a time. Faster than real time, and so a little at a
        time, which the analysis takes in before the next. */
    void feedSideChain(std::span<float> samples)
    {
        const auto blockSize = static_cast<std::size_t>(processor->getBlockSize());
        constexpr std::size_t blocksAtATime = 20;

        for (std::size_t start = 0; start < samples.size(); start += blockSize)
        {
            const auto length = std::min(samples.size() - start, blockSize);
            std::array<float*, 2> channels { samples.data() + start, samples.data() + start };
            processor.audioInput.setDataToReferTo(channels.data(), 2, static_cast<int>(length));
            numAllocations += countAllocations([&] { processor.runBlock({}, static_cast<int>(length)); });

            if ((start / blockSize) % blocksAtATime == 0)
                EXPECT_TRUE(pumpUntil([&] { return !processor->getAudioAnalyser().isLiveAudioWaiting(); }));
        }
    }

    std::size_t numAllocations = 0;

    TestProcessor processor { RunBy::standalone, TestProcessor::Start::unprepared };
};

TEST(ProcessorDetection, KeysPressedOneByOneWhileRecordingMakeOneClipThatOneUndoRemoves)
{
    Detection detection;
    auto& processor = detection.processor;
    processor.set(Ids::detectRecording, 1);

    for (const auto key : cMajor)
        processor.runBlock(juce::MidiMessage::noteOn(1, key, std::uint8_t { 100 }));

    ASSERT_TRUE(pumpUntil([&] { return detection.chords().size() == 1 && detection.names() == "Cmaj"; }));

    // The take ends at the analyser's next tick, which then hears keys again.
    processor.set(Ids::detectRecording, 0);
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            processor.runBlock(juce::MidiMessage::allNotesOff(1));
            processor.runBlock(juce::MidiMessage::noteOn(1, 62, std::uint8_t { 100 }));
            return !processor->getDetectionChordSetManager().isPending();
        }));
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            return processor->getUndoManager().getUndoDescription()
                   == Core::Analysis::MidiAnalyser::recordingTransactionName;
        }));

    const auto& track = *processor->getAnalyseArrangement()->getMasterTrack();
    const auto uid = track.getClipUidsSortedByStart().front();
    EXPECT_EQ(track.getClipStart(uid), 0.0);
    EXPECT_EQ(track.getClipLength(uid), 3840.0);
    EXPECT_EQ(detection.chords().size(), 1u);

    processor->getUndoManager().undo();
    EXPECT_TRUE(detection.chords().empty());
}

TEST(ProcessorDetection, FindsTheSineChordsOfAFileAndOfTheSideChain)
{
    const auto file = testHome().getChildFile("chords.wav");

    for (const auto sampleRate : { 44100.0, 48000.0 })
    {
        Detection fromFile(sampleRate);
        writeWav(file, sineProgression(sampleRate), sampleRate, 2);
        EXPECT_EQ(fromFile.analyse(file), progressionNames) << sampleRate;

        Detection live(sampleRate);
        live.processor.set(Ids::recordingModes, 1);
        live.processor.set(Ids::detectRecording, 1);

        auto samples = sineProgression(sampleRate);
        const auto numChords = static_cast<std::size_t>(juce::StringArray::fromTokens(progressionNames, false).size());
        const auto perChord = samples.size() / numChords;

        for (std::size_t i = 0; i < numChords; ++i)
        {
            live.feedSideChain({ samples.data() + i * perChord, perChord });
            ASSERT_TRUE(pumpUntil([&] { return live.chords().size() > i; })) << sampleRate << ", chord " << i;
        }

        EXPECT_EQ(live.names(), progressionNames) << sampleRate;
        EXPECT_EQ(live.numAllocations, 0u) << sampleRate;
    }
}

TEST(ProcessorDetection, ALongFileKeepsAllItsChordsAndIsSaved)
{
    constexpr int repeats = 18;
    const auto file = testHome().getChildFile("long.wav");
    writeWav(file, sineProgression(44100.0), 44100.0, 1, repeats);

    Detection detection(44100.0);
    EXPECT_EQ(detection.analyse(file), juce::String::repeatedString(progressionNames + " ", repeats).trim());

    const auto& saved = detection.processor->getChordSetLibrary().getDetectionSets();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front()->voicings.size(), 4u * repeats);
}

TEST(ProcessorDetection, AFileThatGivesNoChordsLeavesTheDetection)
{
    const auto file = testHome().getChildFile("chords.wav");
    writeWav(file, sineProgression(44100.0), 44100.0);

    Detection detection(44100.0);
    detection.analyse(file);

    const std::pair<const char*, std::function<void()>> unusableFiles[] {
        { "empty", [&] { writeWav(file, {}, 44100.0); } },
        { "damaged", [&] { file.replaceWithText("RIFF"); } },
        { "unsupported", [&] { file.replaceWithText("not a sound of any kind"); } },
        { "missing", [&] { file.deleteFile(); } },
    };

    for (const auto& [what, make] : unusableFiles)
    {
        make();
        EXPECT_EQ(detection.analyse(file), progressionNames) << what;
        EXPECT_FALSE(detection.processor->getMidiAnalyser().analyseMidiFile(file)) << what;
        EXPECT_EQ(detection.names(), progressionNames) << what;
    }
}
} // namespace
} // namespace Orvanta::Plugin
