/*
 * Runs the numbered cases of a fuzz test in turn while a second thread watches the clock. A run is
 * filled from the environment or from a fixed list, and forEachCase walks it on the test's own
 * thread, telling the watchdog when a case begins and ends. The two threads share the case number
 * and its deadline under one mutex. The functions at the end write, read and compare whole files
 * and build a deeply nested tree for the tests.
 */
#include "fuzz/FuzzRun.h"

#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace Orvanta::Testing
{
namespace
{
// Code built with the sanitizers runs several times slower, and a case of some megabytes with it.
constexpr int slowdown = underSanitizer ? 5 : 1;

// Text that does not start with a number reads as 0; the fallback counts only when the variable is
// unset or empty.
juce::int64 readNumber(const char* name, juce::int64 fallback)
{
    const auto text = juce::SystemStats::getEnvironmentVariable(name, {});
    return text.isNotEmpty() ? text.getLargeIntValue() : fallback;
}

/** Ends the program when a case runs past its limit. */
class Watchdog final
{
public:
    Watchdog(const char* kindToName, int secondsLimit, std::function<juce::MemoryBlock()> inputOf)
        : kind(kindToName), limit(secondsLimit), currentInput(std::move(inputOf)), thread([this] { watch(); })
    {
    }

    ~Watchdog()
    {
        {
            const std::scoped_lock lock(mutex);
            quit = true;
        }

        woken.notify_all();
        thread.join();
    }

    void begin(int index)
    {
        const std::scoped_lock lock(mutex);
        current = index;
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
        // Wakes the watcher whether it sleeps without a deadline or still waits for that of an
        // earlier case, so that it takes up this one.
        woken.notify_all();
    }

    void end()
    {
        const std::scoped_lock lock(mutex);
        // Nothing is notified: the watcher may sleep on to the old deadline, finds no case then
        // and goes back to waiting.
        current = -1;
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex);

        while (!quit)
        {
            if (current < 0)
            {
                woken.wait(lock);
                continue;
            }

            // A time-out alone proves no hang: before the watcher has the mutex back, the case may
            // have ended or the next begun with a later deadline, so both are looked at again.
            if (woken.wait_until(lock, deadline) == std::cv_status::timeout && current >= 0
                && std::chrono::steady_clock::now() >= deadline)
                reportHang();
        }
    }

    [[noreturn]] void reportHang()
    {
        auto folder = juce::File(juce::SystemStats::getEnvironmentVariable("ORVANTA_FUZZ_OUT", {}));

        if (folder == juce::File())
            folder = juce::File::getSpecialLocation(juce::File::tempDirectory);

        const auto saved = folder.getChildFile(juce::String(kind) + "-hang-" + juce::String(current) + ".bin");

        // The case may hold what the input is made from; it is read here anyway, as the program ends.
        const auto isSaved = currentInput && writeWhole(saved, currentInput());
        const auto where = isSaved ? "in " + saved.getFullPathName() : juce::String("not saved");

        std::fprintf(stderr, "\n%s: case %d still runs after %d s; its input is %s\n", kind, current, limit,
                     where.toRawUTF8());
        std::fflush(stderr);
        std::abort();
    }

    const char* const kind;
    const int limit;
    const std::function<juce::MemoryBlock()> currentInput;
    std::mutex mutex;
    std::condition_variable woken;
    int current = -1;
    std::chrono::steady_clock::time_point deadline;
    bool quit = false;
    // Declared last, so that it starts only once the members that watch() uses exist.
    std::thread thread;
};
} // namespace

juce::int64 FuzzRun::seedOf(int index) const
{
    // The finaliser of SplitMix64.
    auto bits = static_cast<juce::uint64>(seed * 1000003 + index);
    // Each step can be undone, so different sums keep different seeds. Case 5 of seed 2 starts as
    // 2000011; neighbouring seeds lie 1000003 apart, more than a usual run is long.
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
    return static_cast<juce::int64>(bits ^ (bits >> 31));
}

FuzzRun FuzzRun::fromEnvironment(int defaultCount)
{
    FuzzRun run;
    run.count = static_cast<int>(readNumber("ORVANTA_FUZZ_COUNT", defaultCount));
    run.seed = readNumber("ORVANTA_FUZZ_SEED", defaultSeed);
    run.first = static_cast<int>(readNumber("ORVANTA_FUZZ_FIRST", 0));
    return run;
}

FuzzRun FuzzRun::ofCases(std::vector<int> indices, std::function<void(const juce::MemoryBlock&)> inputCheck)
{
    FuzzRun run;
    // Taken before the move below empties the list. Without indices the count is 0, so that the
    // range which forEachCase then falls back to is empty too.
    run.count = static_cast<int>(indices.size());
    run.seed = defaultSeed;
    run.cases = std::move(indices);
    run.inputCheck = std::move(inputCheck);
    return run;
}

void FuzzRun::forEachCase(const char* kind, const std::function<void(int)>& runCase,
                          const std::function<juce::MemoryBlock()>& currentInput, int secondsLimit) const
{
    Watchdog watchdog(kind, secondsLimit * slowdown, currentInput);
    const auto started = std::chrono::steady_clock::now();

    auto indices = cases;

    // A fixed list wins over the range; otherwise a first of 7 and a count of 2 give the cases 7
    // and 8.
    if (indices.empty())
        for (auto index = first; index < first + count; ++index)
            indices.push_back(index);

    for (const auto index : indices)
    {
        SCOPED_TRACE(testing::Message() << kind << " case " << index << " of seed " << seed);
        watchdog.begin(index);
        runCase(index);
        watchdog.end();

        if (inputCheck && currentInput)
            inputCheck(currentInput());

        // An ASSERT in a case leaves only the function it stands in, so the run has to ask for the
        // failure here.
        if (testing::Test::HasFatalFailure())
            return;

        if (testing::Test::HasFailure())
        {
            ADD_FAILURE() << "rerun it alone with ORVANTA_FUZZ_SEED=" << seed << " ORVANTA_FUZZ_FIRST=" << index
                          << " ORVANTA_FUZZ_COUNT=1";
            return;
        }
    }

    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s: %d cases from seed %lld in %.1f s\n", kind, count, static_cast<long long>(seed), seconds);
}

void expectNoBytes(const juce::MemoryBlock& input)
{
    EXPECT_TRUE(input.isEmpty()) << "the case no longer makes an empty input";
}

juce::MemoryBlock contentsOf(const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData(data);
    return data;
}

bool writeWhole(const juce::File& file, const juce::MemoryBlock& data)
{
    if (!file.getParentDirectory().createDirectory())
        return false;

    // create() leaves the bytes of an existing file alone, so the old file goes first;
    // deleteFile() also succeeds when there is none.
    if (data.isEmpty())
        return file.deleteFile() && file.create().wasOk();

    return file.replaceWithData(data.getData(), data.getSize());
}

bool holdsExactly(const juce::File& file, const juce::MemoryBlock& data)
{
    // A missing file reads as no bytes, and would pass for an empty one without the first test.
    return file.existsAsFile() && contentsOf(file) == data;
}

juce::MemoryBlock nestedTree(const juce::String& rootType, int levels)
{
    // Written piece by piece, as saving a real tree would itself recurse. Two levels under a root
    // r give r 0 1 a 0 1 a 0 0: no properties and one child each, until the last has neither.
    juce::MemoryOutputStream stream;
    stream.writeString(rootType);

    for (int level = 0; level < levels; ++level)
    {
        stream.writeCompressedInt(0);
        stream.writeCompressedInt(1);
        stream.writeString("a");
    }

    stream.writeCompressedInt(0);
    stream.writeCompressedInt(0);
    return stream.getMemoryBlock();
}

} // namespace Orvanta::Testing
