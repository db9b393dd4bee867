#include "support/MessageLoop.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/main/PluginEditor.h"

#include <ctime>

namespace juce
{
// One step of JUCE's own message loop, which sleeps until a message or an event comes, as a host's loop does.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Orvanta::Plugin
{
namespace
{
using namespace Testing;

/** The editor as a host makes it, though on no window: a display without a window manager takes no windows of
    ours outside the tests. */
struct ShownEditor
{
    explicit ShownEditor(PluginAudioProcessor& processor)
        : editor(dynamic_cast<PluginEditor*>(processor.createEditorIfNeeded()))
    {
        editor->setVisible(true);
        pumpPendingMessages();
    }

    std::unique_ptr<PluginEditor> editor;
};

void openTheEditor(benchmark::State& state)
{
    TestProcessor processor;

    for (auto _ : state)
    {
        ShownEditor shown(*processor);
        benchmark::DoNotOptimize(shown.editor.get());
    }

    setTarget(state, "under 300 ms");
}

/** The share of one core that the whole process takes while nothing happens, from its CPU time. The loop waits for
    messages as a host's does: runDispatchLoopUntil() polls every millisecond, which costs more than all of ours. */
double idleCoreShare()
{
    constexpr auto idleTime = std::chrono::seconds(2);
    const auto cpuBefore = std::clock();
    const auto wallBefore = std::chrono::steady_clock::now();
    const auto end = wallBefore + idleTime;

    while (std::chrono::steady_clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue(false);

    const auto cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    const std::chrono::duration<double> wallSeconds = std::chrono::steady_clock::now() - wallBefore;
    return 100.0 * cpuSeconds / wallSeconds.count();
}

/** The processor alone, which the next case includes. */
void idleProcessor(benchmark::State& state)
{
    TestProcessor processor;

    for (auto _ : state)
        state.counters["core_share_percent"] = idleCoreShare();
}

void idleOpenEditor(benchmark::State& state)
{
    TestProcessor processor;
    ShownEditor shown(*processor);

    for (auto _ : state)
        state.counters["core_share_percent"] = idleCoreShare();

    setTarget(state, "under 2% of a core, processor and editor together");
}

BENCHMARK(openTheEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(idleProcessor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(idleOpenEditor)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
} // namespace Orvanta::Plugin
