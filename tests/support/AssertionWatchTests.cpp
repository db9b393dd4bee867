/*
 * Checks that a JUCE assertion becomes a failure in three places: on the test's own thread, on
 * another thread and while statics are destroyed. The last two cannot be caught from within, so
 * the program runs itself again as a child and judges its exit code and output. Expected places
 * are computed from `__LINE__` with fixed offsets, so a line added between an offset and its
 * assertion breaks the match.
 */
#include "support/AssertionWatch.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>
#include <thread>

namespace
{
#if JUCE_LOG_ASSERTIONS
std::string here(int line)
{
    return "AssertionWatchTests.cpp:" + std::to_string(line);
}

TEST(AssertionWatch, FailsTheTestWhoseThreadAsserts)
{
    EXPECT_NONFATAL_FAILURE(jassertfalse, here(__LINE__));
    EXPECT_NONFATAL_FAILURE(jassert(juce::String("a").isEmpty()), here(__LINE__));
}

TEST(AssertionWatch, LetsOnlyTheAllowedAssertionPass)
{
    // The allowance names the one `jassertfalse` right after it; the same assertion on the
    // following line still fails, since its place differs.
    const auto allowed = here(__LINE__ + 2);
    const Orvanta::Testing::ScopedAllowedAssertion allowance(allowed.c_str(), "the test allows it");
    jassertfalse;
    EXPECT_NONFATAL_FAILURE(jassertfalse, here(__LINE__));
}

// The two below run only in a child process of the last test.

constexpr int anotherThreadLine = __LINE__ + 3;
TEST(AssertionWatch, DISABLED_AssertsOnAnotherThread)
{
    std::thread([] { jassertfalse; }).join();
}

/** Asserts as the program's statics are destroyed, once armed. */
struct AssertsAtExit
{
    ~AssertsAtExit()
    {
        // `atExitLine` counts back from its own line to this assertion, so the two must keep their
        // distance. Unarmed, as in a normal run, the destructor stays silent.
        if (armed)
            jassertfalse;
    }

    bool armed = false;
} atExit;
constexpr int atExitLine = __LINE__ - 5;

TEST(AssertionWatch, DISABLED_AssertsAfterTheTests)
{
    atExit.armed = true;
}

TEST(AssertionWatch, FailsTheProgramWhenAnotherThreadOrTheTeardownAsserts)
{
    struct Case
    {
        const char* test;
        int line;
        const char* verdict;
    };

    // The verdicts differ: a thread's assertion fails its test, while one at exit comes after the
    // tests have been reported as passed, and only the exit code shows it.
    for (const auto& c : {
             Case { "DISABLED_AssertsOnAnotherThread", anotherThreadLine,
                    "[  FAILED  ] AssertionWatch.DISABLED_AssertsOnAnotherThread" },
             Case { "DISABLED_AssertsAfterTheTests", atExitLine, "[  PASSED  ] 1 test" },
         })
    {
        SCOPED_TRACE(c.test);
        juce::ChildProcess child;
        const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName();
        ASSERT_TRUE(child.start(juce::StringArray { self, "--gtest_also_run_disabled_tests",
                                                    juce::String("--gtest_filter=AssertionWatch.") + c.test }));
        // Reading until the child closes its output comes before the wait, so that a full pipe
        // cannot stall it.
        const auto output = child.readAllProcessOutput();
        ASSERT_TRUE(child.waitForProcessToFinish(60000)) << output;
        EXPECT_NE(child.getExitCode(), 0u) << output;
        EXPECT_TRUE(output.contains("JUCE assertion failed at " + here(c.line))) << output;
        EXPECT_TRUE(output.contains(c.verdict)) << output;
    }
}
#else
TEST(AssertionWatch, FailsTheTestWhoseThreadAsserts)
{
    GTEST_SKIP() << "This build does not log JUCE's assertions";
}
#endif
} // namespace
