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
} // namespace Orvanta::Testing
