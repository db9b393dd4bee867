/*
 * Times two operations on lists of 5,000 rows: handing over the entries, and changing the search
 * text, each followed by a refresh of the rows. Both benchmarks are templates over a struct that
 * pairs a processor with a list, so the plain list and the one with favourites run through the
 * same code.
 */
#include "plugin/preferences/FavoritesManager.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/components/lists/TextFavoriteList.h"
#include "ui/components/lists/TextList.h"

namespace Orvanta::UI::Components
{
namespace
{
using namespace Testing;

constexpr int numEntries = 5000;

// Entry is a parameter because each list names its own row type; the braces below must be able to
// build it. The last field is false for one entry in twenty: 0, 20, 40 and so on.
template <typename Entry = TextListEntry>
std::vector<Entry> presetEntries()
{
    std::vector<Entry> entries;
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

/** The same with a star on each final row, three of which are favourites. */
struct ShownFavouriteList
{
    ShownFavouriteList()
    {
        // These ids equal the first field of entries 1, 4 and 4000.
        for (const auto* id : { "Factory Preset 1", "Factory Preset 4", "Factory Preset 4000" })
            processor->getFavoritePresets().setFavorite(id, {}, true);
        list.setBounds(0, 0, 300, 400);
        list.setVisible(true);
    }

    TestProcessor processor;
    TextFavoriteList list { *processor, processor->getFavoritePresets() };
};

template <typename Shown>
void fillFiveThousandRows(benchmark::State& state)
{
    Shown shown;
    // Built before the loop, so that making the strings is not timed.
    const auto entries = presetEntries<typename decltype(shown.list)::Entry>();
    for (auto _ : state)
    {
        shown.list.setEntries(entries);
        shown.list.refreshRows();
    }
    setTarget(state, "under 10 ms");
}

template <typename Shown>
void filterFiveThousandRows(benchmark::State& state)
{
    Shown shown;
    shown.list.setEntries(presetEntries<typename decltype(shown.list)::Entry>());
    shown.list.refreshRows();
    int round = 0;
    for (auto _ : state)
    {
        // Odd passes clear the text and even ones set it, so the result averages both. Of the
        // 5,000 numbers, 1,111 start with 4 (1 + 10 + 100 + 1000).
        shown.list.searchText = (++round % 2 == 0) ? "preset 4" : "";
        shown.list.refreshRows();
    }
    setTarget(state, "under 10 ms");
}

BENCHMARK(fillFiveThousandRows<ShownList>)->Unit(benchmark::kMillisecond);
BENCHMARK(filterFiveThousandRows<ShownList>)->Unit(benchmark::kMillisecond);
BENCHMARK(fillFiveThousandRows<ShownFavouriteList>)->Unit(benchmark::kMillisecond);
BENCHMARK(filterFiveThousandRows<ShownFavouriteList>)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::UI::Components
