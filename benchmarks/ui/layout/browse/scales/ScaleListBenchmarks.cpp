#include "core/music_theory/Scale.h"
#include "core/music_theory/ScaleType.h"
#include "core/music_theory/tables/ScalesData.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/browse/scales/ScaleList.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Testing;

/** The all-scales list as the Browse page shows it, ten rows in view. */
struct ShownScaleList
{
    ShownScaleList()
    {
        list.setBounds(0, 0, 1100, 440);
        list.setVisible(true);
    }

    void fill()
    {
        list.clear();
        for (const auto& scale : Core::MusicTheory::ScalesData::getInstance()->getAllScales())
            list.addRow(scale, scale->getName(), 0, 0, 0, 0, scale->getScaleType()->getModeLabel(),
                        scale->getScaleType()->getStyles());
        list.refresh();
    }

    TestProcessor processor;
    ScaleList list { *processor };
};

void fillAllScales(benchmark::State& state)
{
    ShownScaleList shown;
    for (auto _ : state)
        shown.fill();
    setTarget(state, "under 30 ms");
}

/** The search that matches the most ways: short forms and other names are tried for every scale. */
void searchAllScales(benchmark::State& state)
{
    ShownScaleList shown;
    shown.fill();
    const std::array texts { "C min pent", "d", "dorian", "" };
    size_t round = 0;
    for (auto _ : state)
    {
        shown.list.filterEntries(shown.list.getEntries());
        state.PauseTiming();
        shown.list.setFilterText(texts[++round % texts.size()]);
        state.ResumeTiming();
    }
    setTarget(state, "under 10 ms");
}

BENCHMARK(fillAllScales)->Unit(benchmark::kMillisecond);
BENCHMARK(searchAllScales)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::UI::Layout
