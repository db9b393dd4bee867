/*
 * Runs the registered benchmarks, returning 1 for unrecognized arguments or a failed case.
 */
#include "support/Target.h"
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);

    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // Declared before JUCE's initialiser, so it is destroyed after JUCE shuts down.
    const Orvanta::Testing::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return Orvanta::Testing::hasAnyCaseFailed() ? 1 : 0;
}
