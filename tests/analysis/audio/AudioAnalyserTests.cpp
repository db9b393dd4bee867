#include "analysis/audio/AudioAnalyser.h"

#include "analysis/audio/TestAudio.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace juce
{
// One pass of JUCE's message loop: every message posted by then, and those that they post meanwhile.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Orvanta::Core
{
namespace
{
using namespace Orvanta::Testing;

/** Keeps the chords as the detection track does. */
class Detection final : public AudioAnalyser
{
public:
    juce::String analyse(const juce::File& file)
    {
        const auto before = numFinished;
        requestFileAnalysis(file);
        EXPECT_TRUE(pumpUntil([&] { return numFinished > before; }, std::chrono::minutes(2)));
        return namesWhenFinished;
    }

    void push(std::span<float> samples)
    {
        auto* channel = samples.data();
        pushLiveAudio(juce::AudioBuffer<float>(&channel, 1, static_cast<int>(samples.size())));
    }

    using AudioAnalyser::abandonFileAnalysis;
    using AudioAnalyser::hasLiveChordsWaiting;
    using AudioAnalyser::hasReadRequestedFile;
    using AudioAnalyser::isBusyWithFile;

    MusicTheory::ChordList track;
    int numBatches = 0;
    int numLiveBatches = 0;
    int numFinished = 0;
    std::vector<std::size_t> fileBatchSizes;

    /** Posted once, after the next batch of a file: it runs when that step of the delivery has ended. */
    std::function<void()> afterNextFileBatch;

    /** How many of the next starts of the analysis thread the system refuses. */
    int threadStartsRefused = 0;

private:
    void chordsDetected(Batch batch, const MusicTheory::ChordList& chords) override
    {
        ++numBatches;

        if (batch == Batch::live)
            ++numLiveBatches;
        else
            fileBatchSizes.push_back(chords.size());

        if (batch != Batch::live && afterNextFileBatch)
            juce::MessageManager::callAsync(std::exchange(afterNextFileBatch, nullptr));

        if (batch == Batch::firstOfFile)
            track.clear();

        track.insert(track.end(), chords.begin(), chords.end());
    }

    bool startAnalysisThread(juce::Thread& analysisThread) override
    {
        if (threadStartsRefused == 0)
            return AudioAnalyser::startAnalysisThread(analysisThread);

        --threadStartsRefused;
        return false;
    }

    void analysisFinished() override
    {
        namesWhenFinished = namesOf(track);
        ++numFinished;
    }

    juce::String namesWhenFinished;
};

/** Keeps the calling thread, and the threads that it starts meanwhile, on one core of those it may use, where a thread
    woken often runs before the one that woke it goes on. Nothing where the platform cannot say. */
class OnOneCore final
{
public:
#if defined(__linux__)
    OnOneCore()
    {
        if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
            return;

        cpu_set_t one;
        CPU_ZERO(&one);

        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
            {
                CPU_SET(cpu, &one);
                break;
            }

        isPinned = sched_setaffinity(0, sizeof(one), &one) == 0;
    }

    ~OnOneCore()
    {
        if (isPinned)
            sched_setaffinity(0, sizeof(allowed), &allowed);
    }

private:
    cpu_set_t allowed {};
    bool isPinned = false;
#endif
};

class AudioDetection : public testing::Test
{
protected:
    const juce::File file = testHome().getChildFile("chords.wav");
    Detection detection;
};

TEST_F(AudioDetection, FindsTheChordsOfAFileWithoutAnyAudioBlock)
{
    const std::pair<double, int> cases[] { { 44100.0, 1 }, { 48000.0, 2 }, { 48000.0, 6 } };

    for (const auto& [sampleRate, numChannels] : cases)
    {
        detection.track.clear();
        writeWav(file, sineProgression(sampleRate), sampleRate, numChannels);
        EXPECT_EQ(detection.analyse(file), progressionNames) << sampleRate << " Hz, " << numChannels;
    }
}

TEST_F(AudioDetection, ReachesTheEndOfAFileWithALowSampleRate)
{
    writeWav(file, sineProgression(8000.0, 0.0), 8000.0);
    EXPECT_EQ(detection.analyse(file), progressionNames);
}

TEST_F(AudioDetection, ALongFileReplacesTheDetectionOnceAndKeepsAllItsChords)
{
    constexpr int repeats = 18;
    const auto samples = sineProgression(44100.0);
    writeWav(file, samples, 44100.0);
    detection.analyse(file);

    writeWav(file, samples, 44100.0, 1, repeats);
    EXPECT_EQ(detection.analyse(file), juce::String::repeatedString(progressionNames + " ", repeats).trim());
}

TEST_F(AudioDetection, HandsALongFileOverABatchAtATimeAndItsEndAfterThemBetweenTheOtherMessages)
{
    constexpr int repeats = 18;
    writeWav(file, sineProgression(44100.0), 44100.0, 1, repeats);
    detection.requestFileAnalysis(file);

    // Read whole before the first delivery, so that every chord of the file waits: several batches' worth.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);

    while (!detection.hasReadRequestedFile() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    ASSERT_TRUE(detection.hasReadRequestedFile());

    // A batch that posted the next one at once had it run in the same pass, and the whole file in one.
    int mostBatchesInAPass = 0;
    int pass = 0, passOfLastBatch = 0;

    while (detection.numFinished == 0 && std::chrono::steady_clock::now() < giveUp)
    {
        const auto before = detection.numBatches;

        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::microseconds(200));

        ++pass;
        mostBatchesInAPass = std::max(mostBatchesInAPass, detection.numBatches - before);

        if (detection.numBatches > before)
            passOfLastBatch = pass;
    }

    EXPECT_GT(detection.numBatches, 2);
    EXPECT_EQ(mostBatchesInAPass, 1);

    // What the end sets off, saving and finding the key of all the chords, does not lengthen the last batch's pass.
    EXPECT_GT(pass, passOfLastBatch);
    EXPECT_EQ(namesOf(detection.track), juce::String::repeatedString(progressionNames + " ", repeats).trim());
}

/** Without delivering anything meanwhile. */
bool waitFor(const std::function<bool()>& condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);

    while (!condition() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    return condition();
}

TEST_F(AudioDetection, LiveChordsFoundWhileAFilesChordsAreHandedOverAreDropped)
{
    constexpr int repeats = 18;
    writeWav(file, sineProgression(44100.0), 44100.0, 1, repeats);
    detection.setSampleRate(48000.0);
    detection.requestFileAnalysis(file);
    ASSERT_TRUE(waitFor([&] { return detection.hasReadRequestedFile(); }));

    const auto hearLive = [&](const std::vector<int>& pitches)
    {
        Samples samples;
        appendSines(samples, pitches, 0.8, 48000.0);
        appendSines(samples, {}, 0.4, 48000.0);
        detection.push(samples);
        return waitFor([&] { return detection.hasLiveChordsWaiting(); });
    };

    // Found before the first batch, and found between two batches: either would fall among the file's chords.
    detection.setLiveDetectionEnabled(true);
    ASSERT_TRUE(hearLive({ 48, 60, 64, 67 }));
    auto heardBetweenBatches = false;
    detection.afterNextFileBatch = [&] { heardBetweenBatches = hearLive({ 45, 57, 60, 64 }); };

    ASSERT_TRUE(pumpUntil([&] { return detection.numFinished > 0; }, std::chrono::minutes(2)));
    ASSERT_TRUE(heardBetweenBatches);
    EXPECT_EQ(namesOf(detection.track), juce::String::repeatedString(progressionNames + " ", repeats).trim());
    EXPECT_EQ(detection.numLiveBatches, 0);

    // Once the file is in, live chords go on.
    ASSERT_TRUE(hearLive({ 45, 57, 60, 64 }));
    ASSERT_TRUE(pumpUntil([&] { return detection.numLiveBatches > 0; }));
    EXPECT_TRUE(namesOf(detection.track).endsWith(" Am"));
}

TEST_F(AudioDetection, AnAbandonedFileDeliversNothingMoreAndTheNextIsAnalysedWhole)
{
    const auto longFile = file.getSiblingFile("long.wav");
    writeWav(longFile, sineProgression(44100.0), 44100.0, 1, 18);
    writeWav(file, sineProgression(44100.0), 44100.0);

    const std::pair<const char*, std::function<void()>> whenAbandoned[] {
        { "as soon as asked for", [] {} },
        { "after its first batch", [&] { ASSERT_TRUE(pumpUntil([&] { return detection.numBatches > 0; })); } },
        { "once read", [&] { ASSERT_TRUE(waitFor([&] { return detection.hasReadRequestedFile(); })); } },
    };

    for (const auto& [when, wait] : whenAbandoned)
    {
        detection.track.clear();
        detection.numBatches = detection.numFinished = 0;
        detection.requestFileAnalysis(longFile);
        wait();

        const auto numDelivered = detection.track.size();
        detection.abandonFileAnalysis();
        ASSERT_TRUE(pumpUntil([&] { return !detection.isBusyWithFile(); })) << when;
        EXPECT_EQ(detection.track.size(), numDelivered) << when;
        EXPECT_EQ(detection.numFinished, 0) << when;

        // Asked for before the analysis thread has let go of the one abandoned.
        detection.requestFileAnalysis(longFile);
        detection.abandonFileAnalysis();
        EXPECT_EQ(detection.analyse(file), progressionNames) << when;
        EXPECT_EQ(detection.numFinished, 1) << when;
    }

    // One asked for in that moment goes with a second abandon, as with a second load.
    detection.track.clear();
    detection.numBatches = detection.numFinished = 0;
    detection.requestFileAnalysis(longFile);
    detection.abandonFileAnalysis();
    detection.requestFileAnalysis(file);
    detection.abandonFileAnalysis();
    EXPECT_FALSE(
        pumpUntil([&] { return detection.numBatches > 0 || detection.numFinished > 0; }, std::chrono::seconds(1)));
    EXPECT_FALSE(detection.isBusyWithFile());
}

TEST_F(AudioDetection, EachFilesFirstBatchIsAsSmallAsTheFirstFilesWhateverTheBatchesBeforeHandedOver)
{
    // Read whole before its first batch, so that each batch hands over as many as the pace has learned it may.
    writeWav(file, alternatingChords(200, 0.25), manyChordsSampleRate);

    const auto batchesOfTheFile = [&](std::function<bool()> until)
    {
        detection.fileBatchSizes.clear();
        detection.requestFileAnalysis(file);
        EXPECT_TRUE(waitFor([&] { return detection.hasReadRequestedFile(); }));
        EXPECT_TRUE(pumpUntil(until, std::chrono::minutes(2)));
        detection.abandonFileAnalysis();
        EXPECT_TRUE(pumpUntil([&] { return !detection.isBusyWithFile(); }));
        return detection.fileBatchSizes;
    };

    // Abandoned once a batch has handed over more than the first did: a file's end can come anywhere.
    const auto hasGrown = [&]
    {
        const auto& sizes = detection.fileBatchSizes;
        return !sizes.empty() && std::ranges::max(sizes) > sizes.front();
    };
    const auto first = batchesOfTheFile(hasGrown);
    ASSERT_TRUE(hasGrown());

    const auto next = batchesOfTheFile([&] { return !detection.fileBatchSizes.empty(); });
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front(), first.front());
}

TEST_F(AudioDetection, AnUnusableFileFinishesAndLeavesTheDetection)
{
    writeWav(file, sineProgression(44100.0), 44100.0);
    detection.analyse(file);

    juce::MemoryBlock sound;
    file.loadFileAsData(sound);
    const auto format = std::string_view(static_cast<const char*>(sound.getData()), sound.getSize()).find("fmt ");

    const auto withField = [&](std::size_t offset, auto value)
    {
        auto damaged = sound;
        damaged.copyFrom(&value, static_cast<int>(format + offset), sizeof(value));
        return damaged;
    };

    constexpr std::size_t channelsField = 10, rateField = 12;
    const juce::MemoryBlock contents[] { { "not audio", 9 },
                                         { sound.getData(), format + 6 },
                                         { sound.getData(), 500 },
                                         withField(channelsField, std::uint16_t { 0 }),
                                         withField(channelsField, std::uint16_t { 30000 }),
                                         withField(rateField, 0),
                                         withField(rateField, 1) };

    for (const auto& content : contents)
    {
        file.replaceWithData(content.getData(), content.getSize());
        EXPECT_EQ(detection.analyse(file), progressionNames);
    }

    writeWav(file, {}, 44100.0);
    EXPECT_EQ(detection.analyse(file), progressionNames);
    file.deleteFile();
    EXPECT_EQ(detection.analyse(file), progressionNames);
    file.create();
    EXPECT_EQ(detection.analyse(file), progressionNames);
}

TEST_F(AudioDetection, AnAnalysisThreadThatCannotStartEndsTheFileAndIsTriedAgain)
{
    writeWav(file, sineProgression(44100.0), 44100.0);

    // The file ends unread, as one that cannot be read does, and what the row holds stays.
    detection.threadStartsRefused = 1;
    detection.requestFileAnalysis(file);
    EXPECT_TRUE(pumpUntil([&] { return detection.numFinished == 1; }, std::chrono::seconds(5)));
    EXPECT_FALSE(detection.isBusyWithFile());
    EXPECT_EQ(detection.numBatches, 0);

    EXPECT_EQ(detection.analyse(file), progressionNames);

    // Live audio that waits for the thread starts it, once the system lets it.
    Detection live;
    live.setSampleRate(48000.0);
    live.threadStartsRefused = 1;
    live.setLiveDetectionEnabled(true);
    Samples samples;
    appendSines(samples, { 48, 60, 64, 67 }, 0.8, 48000.0);
    appendSines(samples, {}, 0.4, 48000.0);
    live.push(samples);
    EXPECT_TRUE(pumpUntil([&] { return live.numLiveBatches > 0; }, std::chrono::seconds(5)));
}

TEST_F(AudioDetection, AFileAskedForWhileTheAnalysisThreadWaitsIsRead)
{
    // The thread that a request wakes may look for the file at once: on one core it often runs before the message
    // thread goes on. A request that it found not yet made would wait for good, and every file after it.
    const OnOneCore oneCore;

    // Made here, so that its thread shares the core.
    Detection waiting;
    const auto missing = file.getSiblingFile("missing.wav");

    for (int round = 0; round < 2000; ++round)
    {
        waiting.requestFileAnalysis(missing);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);

        while (!waiting.hasReadRequestedFile() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();

        ASSERT_TRUE(waiting.hasReadRequestedFile()) << "round " << round;
        waiting.abandonFileAnalysis();
    }
}

TEST_F(AudioDetection, IgnoresASecondFileUntilTheFirstIsReported)
{
    writeWav(file, sineProgression(44100.0), 44100.0);
    detection.requestFileAnalysis(file);
    EXPECT_EQ(detection.analyse(file.getSiblingFile("missing.wav")), progressionNames);
}

TEST_F(AudioDetection, DeliversLiveChordsWithoutAllocatingOnTheAudioThread)
{
    detection.setSampleRate(48000.0);
    detection.setLiveDetectionEnabled(true);

    // Each chord fits the input queue whole, so nothing depends on how fast the analysis thread is.
    for (const auto& pitches : { std::vector { 48, 60, 64, 67 }, std::vector { 45, 57, 60, 64 } })
    {
        Samples samples;
        appendSines(samples, pitches, 0.8, 48000.0);
        appendSines(samples, {}, 0.4, 48000.0);

        const auto before = detection.track.size();
        EXPECT_EQ(countAllocations([&] { detection.push(samples); }), 0u);
        ASSERT_TRUE(pumpUntil([&] { return detection.track.size() > before; }));
    }

    EXPECT_EQ(namesOf(detection.track), "Cmaj Am");
}

TEST_F(AudioDetection, TakesInLiveAudioThatStopsShortOfAFrame)
{
    detection.setSampleRate(48000.0);
    detection.setLiveDetectionEnabled(true);
    Samples block(64);

    // The analysis thread is woken for a frame's worth; it is waiting for the next block after the first rounds.
    for (int i = 0; i < 4; ++i)
    {
        detection.push(block);
        EXPECT_TRUE(pumpUntil([&] { return !detection.isLiveAudioWaiting(); })) << i;
    }
}

TEST_F(AudioDetection, TheLatestLiveRequestWinsAtTheNextBlock)
{
    Samples block(64);

    for (const auto wanted : { false, true, true, false })
    {
        const auto before = detection.isLiveDetectionEnabled();
        detection.setLiveDetectionEnabled(!wanted);
        detection.setLiveDetectionEnabled(wanted);
        EXPECT_EQ(detection.isLiveDetectionEnabled(), before);

        detection.push(block);
        EXPECT_EQ(detection.isLiveDetectionEnabled(), wanted);
    }
}
} // namespace
} // namespace Orvanta::Core
