/*
 * Turns JUCE assertions, which arrive as log messages, into failures of the running test. An
 * allowed one is only written to stderr. One on the test's thread fails the test at once, one on
 * another thread waits in a slot until reportKept() runs on the test's thread, and those outside
 * any test are counted for the result of reportAssertionsOutsideTests(). watchAssertions() has to
 * come first, as the other functions do nothing without the watch it makes.
 */
#include "support/AssertionWatch.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace Orvanta::Testing
{
namespace
{
/** What JUCE's logAssertion writes before "<file>:<line>". */
constexpr std::string_view assertionPrefix = "JUCE Assertion failure in ";

// write() may take only part of the text, so the rest is tried again until it is out or a call
// fails.
void writeToStderr(std::string_view text)
{
    while (!text.empty())
    {
        const auto written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written <= 0)
            return;
        text.remove_prefix(static_cast<size_t>(written));
    }
}

void failRunningTest(std::string_view where)
{
    const auto colon = where.rfind(':');
    const std::string file(where.substr(0, colon));
    const auto line = colon == std::string_view::npos ? 0 : std::atoi(std::string(where.substr(colon + 1)).c_str());
    ADD_FAILURE_AT(file.c_str(), line) << "JUCE assertion failed at " << where;
}

class Watch final : public juce::Logger
{
public:
    void logMessage(const juce::String& message) override
    {
        // JUCE keeps its strings in UTF-8, so this neither copies nor allocates.
        const std::string_view text = message.toRawUTF8();
        if (!text.starts_with(assertionPrefix))
        {
            juce::Logger::outputDebugString(message);
            return;
        }

        const auto where = text.substr(assertionPrefix.size());
        for (const auto& allowance : allowances)
        {
            // The place must match in full, file and line; a null entry is unused.
            if (const auto* allowed = allowance.where.load(); allowed == nullptr || where != allowed)
                continue;

            writeToStderr("JUCE assertion at ");
            writeToStderr(where);
            writeToStderr(" allowed: ");
            writeToStderr(allowance.reason.load());
            writeToStderr("\n");
            return;
        }

        // testsOver is asked before GoogleTest is, so the test framework is left alone once the
        // tests are over.
        if (std::this_thread::get_id() == testThread && !testsOver.load()
            && testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        {
            failRunningTest(where);
            return;
        }

        writeToStderr("JUCE assertion failed at ");
        writeToStderr(where);
        writeToStderr(std::this_thread::get_id() == testThread ? " outside any test\n" : " on another thread\n");

        if (testsOver.load())
            std::_Exit(EXIT_FAILURE); // in static teardown, where nothing else could still change the exit code
        if (std::this_thread::get_id() == testThread)
            ++outsideTests;
        else
            keep(where);
    }

    /** On the test's thread. */
    void reportKept()
    {
        const bool inTest = testing::UnitTest::GetInstance()->current_test_info() != nullptr;
        for (auto& slot : slots)
        {
            // Acquire pairs with the release in keep(), so a slot seen as ready has its whole
            // text.
            if (slot.state.load(std::memory_order_acquire) != Slot::ready)
                continue;

            // Copied before the slot is set free, since another thread may write over it from then
            // on.
            const std::string where(slot.where.data());
            slot.state.store(Slot::free, std::memory_order_release);
            if (inTest)
                failRunningTest(where);
            else
                ++outsideTests;
        }

        // Reads and clears in one step, so a drop that happens meanwhile is kept for the next
        // report.
        if (const auto lost = dropped.exchange(0); lost > 0)
        {
            if (inTest)
                ADD_FAILURE() << lost << " more JUCE assertions failed on other threads";
            else
                outsideTests += lost;
        }
    }

    // The thread that builds the watch counts as the test's thread, so the first watchAssertions()
    // must be called on the one that runs the tests.
    const std::thread::id testThread = std::this_thread::get_id();
    struct Allowance
    {
        std::atomic<const char*> where { nullptr };
        std::atomic<const char*> reason { "" };
    };

    std::array<Allowance, 8> allowances;
    std::atomic<bool> testsOver { false };
    std::atomic<int> outsideTests { 0 };

private:
    /** One assertion from another thread, where JUCE named it. */
    struct Slot
    {
        // A slot goes from free to writing to ready in keep(), and back to free in reportKept().
        enum State
        {
            free,
            writing,
            ready
        };

        std::atomic<int> state { free };
        std::array<char, 256> where {};
    };

    void keep(std::string_view where)
    {
        for (auto& slot : slots)
        {
            int expected = Slot::free;
            // Claims the slot in one step, so two threads cannot write to the same one.
            if (!slot.state.compare_exchange_strong(expected, Slot::writing, std::memory_order_acquire))
                continue;

            // Leaves room for the closing zero: a text of 300 characters is cut to 255.
            const auto length = std::min(where.size(), slot.where.size() - 1);
            std::memcpy(slot.where.data(), where.data(), length);
            slot.where[length] = '\0';
            slot.state.store(Slot::ready, std::memory_order_release);
            return;
        }
        // With all slots taken the place is lost, but the assertion still counts.
        ++dropped;
    }

    std::array<Slot, 32> slots;
    std::atomic<int> dropped { 0 };
};

/** Never deleted: JUCE may still assert while the program's statics are destroyed. */
Watch* watch = nullptr;
} // namespace

void watchAssertions()
{
    // A second call keeps the watch with its counts and only makes it the current logger again.
    if (watch == nullptr)
        watch = new Watch;
    juce::Logger::setCurrentLogger(watch);
}

void reportAssertionsFromOtherThreads()
{
    if (watch != nullptr)
        watch->reportKept();
}

bool reportAssertionsOutsideTests()
{
    if (watch == nullptr)
        return false;

    // Collects what other threads left before the count is read. From the next line on, an
    // assertion that is not allowed ends the program with a failure code.
    watch->reportKept();
    watch->testsOver = true;
    return watch->outsideTests.load() > 0;
}

ScopedAllowedAssertion::ScopedAllowedAssertion(const char* where, const char* reason)
{
    if (watch == nullptr)
        return;

    for (auto& allowance : watch->allowances)
    {
        if (allowance.where.load() != nullptr)
            continue;

        // The reason goes in before the place, because logMessage() looks for the place first and
        // then reads the reason. Only the pointers are kept, so both texts must outlive this
        // object.
        allowance.reason = reason;
        allowance.where = where;
        slot = &allowance.where;
        return;
    }
    ADD_FAILURE() << "More JUCE assertions allowed at once than the watcher holds";
}

ScopedAllowedAssertion::~ScopedAllowedAssertion()
{
    // Clearing the place alone gives the entry back. There is no slot if there was no watch or no
    // free entry.
    if (slot != nullptr)
        static_cast<std::atomic<const char*>*>(slot)->store(nullptr);
}
} // namespace Orvanta::Testing
