#include "support/BigSong.h"
#include "support/MessageLoop.h"
#include "support/ShownEditor.h"
#include "support/Sizes.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"

#include <map>
#include <vector>

namespace Orvanta::Plugin
{
namespace
{
using namespace Testing;

/** The sizes of a long session's song, in chords on the main track. */
const std::vector<int> loadedSizes { 256, 1024, 4096 };

constexpr int loadedTracks = 8;

bool isArrangeShowing(PluginEditor& editor)
{
    const auto* page = editor.getMainEditor().getPage(UI::Layout::MainEditorComponent::Page::arrange);
    return page != nullptr && page->isShowing();
}

/** A long song's state loaded again, as a preset or a host's restore hands it over, and the messages waiting as it
    returns: with no editor, and with the editor showing the Arrange page. What those messages post in turn runs in
    the next load's time, so that each figure holds the work of one load.

    What is measured is a load of the song over the same song loaded before. The song is built by thousands of edits,
    and the first loads after it let go of a document laid out by them, into whose scattered holes the new one goes:
    at 4,096 chords each of them is slower than the next until the allocator has settled, after about three. Those
    are not counted.

    The sizes take turns, in rounds, and each figure is the median of its loads in all of them. The rest of the
    machine slows a process down for seconds at a time: measured one after the other, a size could be timed in such a
    spell and the next one outside it, and the ratio between them would be that spell's as much as the song's. Each
    round builds each song anew and lets go of it before the next, as a single pass does. */
void BigSongLoad(benchmark::State& state)
{
    constexpr int rounds = 3;
    constexpr int settlingLoads = 3;
    constexpr int loadsPerRound = 3;
    std::map<int, std::vector<double>> aloneTimes, withEditorTimes;

    for (auto _ : state)
    {
        for (int round = 0; round < rounds; ++round)
        {
            for (const auto size : loadedSizes)
            {
                TestProcessor processor;
                buildBigSong(processor, size, loadedTracks);

                // The state keeps the page, which the editor turns to again after each load.
                processor.set(ParameterIds::mainTabs, 2);
                juce::MemoryBlock saved;
                processor->getStateInformation(saved);

                const auto load = [&]
                {
                    processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
                    pumpPendingMessages();
                };

                for (int settling = 0; settling < settlingLoads; ++settling)
                    load();

                timeRuns(loadsPerRound, load, aloneTimes[size]);

                const ShownEditor shown(*processor);
                timeRuns(loadsPerRound, load, withEditorTimes[size]);

                // A lost page would time another one.
                if (!isArrangeShowing(*shown.editor))
                {
                    state.SkipWithError("the editor did not show the Arrange page after the loads");
                    return;
                }
            }
        }
    }

    std::vector<AtSize> alone, withEditor;

    for (const auto size : loadedSizes)
    {
        alone.push_back({ std::to_string(size), median(aloneTimes[size]) });
        withEditor.push_back({ std::to_string(size), median(withEditorTimes[size]) });
    }

    reportFigureAtSizes(state, "load_ms", alone);
    reportFigureAtSizes(state, "load_with_arrange_ms", withEditor);
    setTarget(state, "under 1 s at 4096 with the Arrange page shown, and at most 4.4 times the figure at 1024, with "
                     "and without the editor");
}

BENCHMARK(BigSongLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
} // namespace Orvanta::Plugin
