#include "plugin/PluginAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <iostream>

/** Builds the first processor of a process in the home that ORVANTA_HOME names, and prints the seconds it took. What
    a process builds once and shares (the theory tables, the libraries) is only ever measured this way. */
int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;

    const auto start = std::chrono::steady_clock::now();
    auto processor = std::make_unique<Orvanta::Plugin::PluginAudioProcessor>();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    processor.reset();
    std::cout << elapsed.count() << std::endl;
    return 0;
}
