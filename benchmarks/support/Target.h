#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace Orvanta::Testing
{
/** Prints what a case should achieve beside what it did: `setTarget(state, "under 5 ms")`. */
inline void setTarget(benchmark::State& state, const std::string& target)
{
    state.SetLabel("target: " + target);
}

/** Whether a case has found its result wrong, which no figure makes up for. */
inline bool& hasAnyCaseFailed()
{
    static bool failed = false;
    return failed;
}

/** Marks the case as failed with the reason, and makes the program end with an error once every case has run, as a
    crash would, so that a run of the benchmarks fails on it while the other cases still give their figures. */
inline void failCase(benchmark::State& state, const std::string& reason)
{
    hasAnyCaseFailed() = true;
    state.SkipWithError(reason.c_str());
}
} // namespace Orvanta::Testing
