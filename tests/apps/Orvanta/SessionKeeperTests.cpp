#include "Orvanta/standalone/SessionKeeper.h"
#include "core/parameters/StateIds.h"
#include "platform/Files.h"
#include "plugin/presets/StateBlock.h"
#include "support/AllocationCounter.h"
#include "support/Sanitizers.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

namespace Orvanta::Standalone
{
namespace
{
using namespace Testing;

/** Each round starts a program, which takes seconds under a sanitizer; the threads are checked in this process. */
constexpr int numRounds = underSanitizer ? 5 : 20;

juce::File sessionFile()
{
    return testHome().getChildFile("sessions/Orvanta 3.session");
}

/** The tempo of the session in the file, or nothing when the file holds no whole session. */
std::optional<float> tempoIn(const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (!file.loadFileAsData(bytes))
        return {};

    const auto state = Plugin::StateBlock::read(bytes.getData(), bytes.getSize());

    if (!state.isValid())
        return {};

    return static_cast<float>(state.getChildWithProperty(StateIds::HiddenParameter::name,
                                                         ParameterIds::bpm)[StateIds::HiddenParameter::value]);
}

/** The new files that a write leaves beside the session when it is ended before it is done. */
int numUnfinishedWrites()
{
    return sessionFile().getParentDirectory().getNumberOfChildFiles(juce::File::findFiles, ".*.tmp");
}

/** A program that keeps its session as the standalone program does: see SessionProbe.cpp. */
class Probe
{
public:
    explicit Probe(float tempo, std::chrono::milliseconds interval, int numChords, bool keepsChanging = false)
    {
        juce::StringArray command { ORVANTA_SESSION_PROBE, sessionFile().getFullPathName(),
                                    juce::String(interval.count()), juce::String(numChords), juce::String(tempo) };

        if (keepsChanging)
            command.add("changing");

        isRunning = program.start(command, juce::ChildProcess::wantStdOut);
    }

    /** The tempo that it restored, once it has set its own. */
    std::optional<float> waitUntilSet()
    {
        std::optional<float> restored;

        for (auto line = readLine(); !line.isEmpty(); line = readLine())
        {
            if (line.startsWith("tempo "))
                restored = line.fromFirstOccurrenceOf(" ", false, false).getFloatValue();
            else if (line == "set")
                return restored;
        }

        return {};
    }

    void endHard()
    {
        program.kill();
        program.waitForProcessToFinish(10'000);
    }

    bool isRunning = false;

private:
    juce::String readLine()
    {
        juce::String line;

        for (char character = 0; program.readProcessOutput(&character, 1) == 1 && character != '\n';)
            line += character;

        return line;
    }

    juce::ChildProcess program;
};
} // namespace

TEST(StandaloneSession, HoldsEachChangeAFewSecondsLaterThroughAHardEnd)
{
    constexpr std::chrono::milliseconds interval { 200 };
    auto tempoBefore = 120.0f;

    for (int round = 0; round < numRounds; ++round)
    {
        const auto tempo = static_cast<float>(61 + round * 7);
        Probe probe(tempo, interval, 16);
        ASSERT_TRUE(probe.isRunning);

        // The change of the round before is there after a start.
        EXPECT_EQ(probe.waitUntilSet(), tempoBefore) << "round " << round;
        EXPECT_TRUE(pumpUntil([&] { return tempoIn(sessionFile()) == tempo; }, std::chrono::seconds(10)))
            << "round " << round;

        probe.endHard();
        tempoBefore = tempo;
    }
}

TEST(StandaloneSession, StaysWholeWhenTheProgramEndsHardWhileItIsWritten)
{
    // Each write waits until the disk holds it, which is most of the time that a write takes.
    constexpr int numChords = 16;
    constexpr juce::uint32 longestWaitForAWriteMs = 5000;
    int numCutShort = 0;

    for (int round = 0; round < numRounds; ++round)
    {
        Probe probe(100.0f, std::chrono::milliseconds(1), numChords, /* keepsChanging */ true);
        ASSERT_TRUE(probe.isRunning);
        ASSERT_TRUE(probe.waitUntilSet()) << "round " << round;

        // Once a session is there, the hard end comes as soon as the next write is seen under way: a new file beside
        // the session, or the session itself changing in place.
        ASSERT_TRUE(pumpUntil([] { return sessionFile().getSize() > 0; }));
        const auto wholeSize = sessionFile().getSize();
        const auto isBeingWritten = [&] { return numUnfinishedWrites() > 0 || sessionFile().getSize() != wholeSize; };
        const auto latest = juce::Time::getMillisecondCounter() + longestWaitForAWriteMs;

        while (!isBeingWritten() && juce::Time::getMillisecondCounter() < latest)
            std::this_thread::yield();

        probe.endHard();
        numCutShort += numUnfinishedWrites();

        EXPECT_TRUE(tempoIn(sessionFile()).has_value()) << "round " << round;

        for (const auto& unfinished :
             sessionFile().getParentDirectory().findChildFiles(juce::File::findFiles, false, ".*.tmp"))
            unfinished.deleteFile();
    }

    // Else the test proves nothing.
    EXPECT_GT(numCutShort, 0);
    std::cout << numCutShort << " of " << numRounds << " writes were cut short\n";
}

TEST(StandaloneSession, TakesEachChangeWhileTheDiskHoldsUpAWrite)
{
    constexpr std::chrono::milliseconds interval { 20 };
    constexpr int guardMs = 10'000;
    sessionFile().getParentDirectory().deleteRecursively();

    // The first write is held until the message thread lets it go; held there, the message thread could not.
    juce::WaitableEvent letGo;
    std::atomic<int> numWrites { 0 };
    std::atomic<bool> wasLetGo { false };
    const auto heldWrite = [&](const juce::File& file, const juce::MemoryBlock& state)
    {
        if (numWrites++ == 0)
            wasLetGo = letGo.wait(guardMs);

        return SessionKeeper::writeDurably(file, state);
    };

    TestProcessor processor;
    SessionKeeper keeper(*processor, sessionFile(), interval, heldWrite);
    EXPECT_EQ(keeper.restoreAndStart(), juce::String());
    ASSERT_TRUE(pumpUntil([&] { return numWrites > 0; }));

    // The message thread is not waiting for the disk: it goes on, and what changes meanwhile is kept next.
    processor.set(ParameterIds::bpm, 99.0);
    letGo.signal();

    EXPECT_TRUE(pumpUntil([&] { return tempoIn(sessionFile()) == 99.0f; }));
    EXPECT_TRUE(wasLetGo);
}

TEST(StandaloneSession, KeepsTheNewestPublishedChangeWhileTheMessageThreadIsHeld)
{
    constexpr std::chrono::milliseconds interval { 20 };
    constexpr int guardMs = 10'000;
    sessionFile().getParentDirectory().deleteRecursively();

    TestProcessor processor;
    processor.addChords({ cMajor, gMajor });
    processor.settle();
    const auto changed = processor.save();

    juce::WaitableEvent keptTheChange;
    const auto watchedWrite = [&](const juce::File& file, const juce::MemoryBlock& state)
    {
        const auto result = SessionKeeper::writeDurably(file, state);

        if (state == changed)
            keptTheChange.signal();

        return result;
    };

    SessionKeeper keeper(*processor, sessionFile(), interval, watchedWrite);
    EXPECT_EQ(keeper.restoreAndStart(), juce::String());

    // The message thread is held here, and delivers nothing, until the keep has happened: the keeper's thread takes
    // the state without it.
    EXPECT_TRUE(keptTheChange.wait(guardMs));

    juce::MemoryBlock inFile;
    EXPECT_TRUE(sessionFile().loadFileAsData(inFile));
    EXPECT_EQ(inFile, changed);
}

// A big song's state is megabytes, and memory fresh from the system costs a fault for each of its pages: a keep takes
// the state into the memory of one before, and asks the heap for little besides, whatever the song's length.
TEST(StandaloneSession, TakesEachStateIntoTheMemoryOfOneBefore)
{
    constexpr std::chrono::milliseconds interval { 20 };
    constexpr int numKeeps = 6;
    sessionFile().getParentDirectory().deleteRecursively();

    TestProcessor processor;
    processor.addChords(std::vector<Keys>(512, cMajor));
    processor.settle();

    // What the keeper's thread had asked the heap for as it wrote each state, and how long that was.
    std::mutex lock;
    std::vector<std::pair<std::size_t, std::size_t>> writes;
    const auto countedWrite = [&](const juce::File& file, const juce::MemoryBlock& state)
    {
        {
            const std::scoped_lock writing(lock);
            writes.emplace_back(bytesAskedForByThisThread(), state.getSize());
        }

        return SessionKeeper::writeDurably(file, state);
    };
    const auto numWrites = [&]
    {
        const std::scoped_lock reading(lock);
        return static_cast<int>(writes.size());
    };

    {
        SessionKeeper keeper(*processor, sessionFile(), interval, countedWrite);
        EXPECT_EQ(keeper.restoreAndStart(), juce::String());

        for (int keep = 1; keep <= numKeeps; ++keep)
        {
            ASSERT_TRUE(pumpUntil([&] { return numWrites() >= keep; })) << "keep " << keep;

            // A tempo of two digits, which keeps the state's length: growing, its block could move.
            processor.set(ParameterIds::bpm, 90.0 + keep);
        }

        ASSERT_TRUE(pumpUntil([&] { return tempoIn(sessionFile()) == 90.0f + numKeeps; }));
    }

    juce::MemoryBlock inFile;
    EXPECT_TRUE(sessionFile().loadFileAsData(inFile));
    EXPECT_EQ(inFile, processor.save());

    const std::scoped_lock reading(lock);

    // The first two take blocks of their own, which those after them write over in turn.
    for (std::size_t keep = 1; keep + 1 < writes.size(); ++keep)
    {
        const auto [askedBefore, size] = writes[keep];
        const auto asked = writes[keep + 1].first - askedBefore;
        ASSERT_EQ(writes[keep + 1].second, size) << "keep " << keep + 1 << ": the test proves nothing";
        EXPECT_LT(asked, size / 4) << "keep " << keep + 1 << " of a state of " << size << " bytes";
    }
}

TEST(StandaloneSession, KeepsAFileItCannotReadAsideAndStartsANewSession)
{
    juce::MemoryBlock whole;

    {
        TestProcessor song;
        song.set(ParameterIds::bpm, 87.0);
        whole = song.save();
    }

    const struct
    {
        const char* label;
        juce::MemoryBlock bytes;
    } cases[] {
        { "empty", {} },
        { "not a session", juce::MemoryBlock("precious", 8) },
        { "cut short", juce::MemoryBlock(whole.getData(), whole.getSize() / 2) },
    };

    for (const auto& [label, bytes] : cases)
    {
        const auto folder = sessionFile().getParentDirectory();
        folder.deleteRecursively();
        ASSERT_TRUE(Platform::replaceFileWithData(sessionFile(), bytes.getData(), bytes.getSize()).wasOk());

        {
            TestProcessor processor;
            SessionKeeper keeper(*processor, sessionFile(), std::chrono::milliseconds(10));
            EXPECT_TRUE(keeper.restoreAndStart().contains("could not be read")) << label;
            processor.settle();
            EXPECT_EQ(processor.get(ParameterIds::bpm), 120.0f) << label;
        }

        const auto aside = folder.getChildFile("Orvanta 3 (unreadable).session");
        juce::MemoryBlock keptAside;
        EXPECT_TRUE(aside.loadFileAsData(keptAside)) << label;
        EXPECT_EQ(keptAside, bytes) << label;
        EXPECT_EQ(tempoIn(sessionFile()), 120.0f) << label;
    }

    // A readable one is restored.
    sessionFile().getParentDirectory().deleteRecursively();
    ASSERT_TRUE(Platform::replaceFileWithData(sessionFile(), whole.getData(), whole.getSize()).wasOk());
    TestProcessor processor;
    SessionKeeper keeper(*processor, sessionFile(), std::chrono::milliseconds(10));
    EXPECT_EQ(keeper.restoreAndStart(), juce::String());
    processor.settle();
    EXPECT_EQ(processor.get(ParameterIds::bpm), 87.0f);
    EXPECT_EQ(sessionFile().getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 1);
}
} // namespace Orvanta::Standalone
