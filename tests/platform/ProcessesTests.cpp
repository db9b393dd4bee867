/*
 * Runs small shell scripts as child processes to check how arguments arrive, how an ending is
 * reported, and that starting one does not wait for it.
 */
#include "platform/Processes.h"

#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace Orvanta::Platform
{
namespace
{
using namespace Testing;

const juce::File shell("/bin/sh");
constexpr int ampleTimeMs = 120000;

TEST(Processes, PassesArgumentsExactlyAsGiven)
{
    const auto output = testHome().getChildFile("arguments");
    // The shell takes the first argument after the script as $0, here the output file. printf
    // repeats its format for each of the others, so the empty one shows as [].
    const juce::StringArray arguments {
        "-c", R"(printf '[%s]' "$@" > "$0")", output.getFullPathName(), "a \"b\" c", "", "'$HOME'\t;"
    };

    EXPECT_EQ(runProcess(shell, arguments, ampleTimeMs), ProcessOutcome::finished);
    EXPECT_EQ(output.loadFileAsString(), "[a \"b\" c][]['$HOME'\t;]");
}

TEST(Processes, TellsHowAProgramEnded)
{
    // exec turns the shell itself into sleep, so no second process is left when it is stopped.
    const juce::StringArray sleep { "-c", "exec sleep 600" };
    const auto notAProgram = testHome().getChildFile("text");
    ASSERT_TRUE(notAProgram.replaceWithText("text"));

    EXPECT_EQ(runProcess(shell, { "-c", "kill -KILL $$" }, ampleTimeMs), ProcessOutcome::finished);
    EXPECT_EQ(runProcess(shell, sleep, 20), ProcessOutcome::timedOut);
    EXPECT_EQ(runProcess(shell, sleep, ampleTimeMs, [] { return true; }), ProcessOutcome::interrupted);
    EXPECT_EQ(runProcess(notAProgram, {}, ampleTimeMs), ProcessOutcome::couldNotStart);
}

TEST(Processes, StartsAProgramWithoutWaitingForIt)
{
    const auto go = testHome().getChildFile("go");
    const auto done = testHome().getChildFile("done");

    // The script waits for "go", which is created only after startProcess returns; a call that
    // waited would never get there.
    ASSERT_TRUE(startProcess(shell, { "-c", R"(until [ -e "$0" ]; do sleep 0.01; done; : > "$1")", go.getFullPathName(),
                                      done.getFullPathName() }));
    go.create();

    EXPECT_TRUE(pumpUntil([&] { return done.exists(); }));
    EXPECT_FALSE(startProcess(testHome().getChildFile("missing")));
}
} // namespace
} // namespace Orvanta::Platform
