#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Orvanta::Core::AudioAnalysis
{
class AnalysisEngine;

/** Runs an audio file through the engine on the calling thread, asking between blocks whether to give up.
    A file that cannot be read gives no chords. */
void analyseFile(const juce::File& file, AnalysisEngine& engine, const std::function<bool()>& shouldAbandon);
} // namespace Orvanta::Core::AudioAnalysis
