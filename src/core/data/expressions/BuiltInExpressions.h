#pragma once

#include "core/data/expressions/ExpressionSets.h"

namespace Orvanta::Core::Data
{

/** The performance that a new project's global motion plays. */
inline constexpr auto defaultPerformanceId = "69a50343-283f-4a0a-8ee8-5c78739d9f40";

/** The archive that is built from resources/expressions. */
juce::MemoryBlock getBuiltInExpressionArchive();

/** The library of the compiled-in patterns. The first caller loads it through its cache; others share that one for as
    long as anybody holds it. Any thread but the audio thread. */
std::shared_ptr<const ExpressionSets> shareBuiltInExpressions(const ExpressionSetsCache& cache);

} // namespace Orvanta::Core::Data
