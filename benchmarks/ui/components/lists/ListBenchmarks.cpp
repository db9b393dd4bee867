#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/components/lists/TextList.h"

namespace Orvanta::UI::Components
{
namespace
{
using namespace Testing;

constexpr int numEntries = 5000;

std::vector<TextListEntry> presetEntries()
{
    std::vector<TextListEntry> entries;
    entries.reserve(numEntries);
    for (int i = 0; i < numEntries; ++i)
        entries.push_back({ "Factory Preset " + juce::String(i), "Preset " + juce::String(i), i, i % 20 != 0 });
    return entries;
}

/** A list as the browsers show it: 400 pixels, nine rows in view. */
struct ShownList
{
    ShownList()
    {
        list.setBounds(0, 0, 300, 400);
        list.setVisible(true);
    }

    TestProcessor processor;
    TextList list { *processor };
};

void fillFiveThousandRows(benchmark::State& state)
{
    ShownList shown;
    const auto entries = presetEntries();
    for (auto _ : state)
    {
        shown.list.setEntries(entries);
        shown.list.refreshRows();
    }
    setTarget(state, "under 10 ms");
}

void filterFiveThousandRows(benchmark::State& state)
{
    ShownList shown;
    shown.list.setEntries(presetEntries());
    shown.list.refreshRows();
    int round = 0;
    for (auto _ : state)
    {
        shown.list.searchText = (++round % 2 == 0) ? "preset 4" : "";
        shown.list.refreshRows();
    }
    setTarget(state, "under 10 ms");
}

BENCHMARK(fillFiveThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(filterFiveThousandRows)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::UI::Components
