/*
 * Times a rescan of 500 plug-ins whose files and cache are written once, before the timed loop, so
 * each iteration pays only for reading, scanning and writing back.
 */
#include "support/Target.h"
#include "support/plugins/ScanWatcher.h"
#include "support/plugins/TestPlugins.h"

namespace
{
using namespace Orvanta::Testing;
using pluginmanager::Kestrin;

/** From reading the cache to writing it again. No probe is installed, so a scan that started one would fail. */
void rescanOfCachedPlugins(benchmark::State& state)
{
    constexpr int numPlugins = 500;
    pluginmanager::PluginList plugins;

    for (int number = 1; number <= numPlugins; ++number)
    {
        plugins.add(describeMissingPlugin("Plug-in " + juce::String(number), number));
        juce::File(plugins.getLast().fileOrIdentifier).create();
    }

    Kestrin::writeCache(plugins);

    for ([[maybe_unused]] auto iteration : state)
    {
        // A new watcher for each iteration keeps the count checked below from including an earlier
        // round's finds.
        ScanWatcher watcher(juce::File(plugins.getFirst().fileOrIdentifier).getParentDirectory());
        // The order matters: a failed read skips the scan, and a failed scan leaves the cache
        // unwritten.
        const bool ok = Kestrin::readCache(plugins) && watcher.scan(plugins) && Kestrin::writeCache(watcher.found);

        if (!ok || watcher.found.size() != numPlugins)
            return state.SkipWithError("The rescan needed a probe or lost plug-ins");
    }

    setTarget(state, "under 2 s");
}

BENCHMARK(rescanOfCachedPlugins)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
} // namespace
