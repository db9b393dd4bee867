#include "core/data/chord_sets/ChordSets.h"
#include "support/Target.h"
#include "support/TestProcessor.h"

namespace Orvanta::State
{
namespace
{
/** The longest built-in set, under the lock, so that it is ranked and carried into the scale. */
void chooseChordSet(benchmark::State& state)
{
    Testing::setTarget(state, "under 15 ms");

    Testing::TestProcessor processor;
    auto& browse = processor->getBrowse();
    browse.setSelectedScale(Core::MusicTheory::ScalesData::getInstance()->getScale("G Minor scale")->getId());
    processor.set(ParameterIds::chordSetLock, 1);

    const auto longest = std::ranges::max(processor->getChordSetLibrary().getCatalogue().getSets(), {},
                                          [](const auto& set) { return set->voicings.size(); });
    state.counters["chords"] = static_cast<double>(longest->voicings.size());

    for (auto _ : state)
        browse.setSelectedChordSet(longest->uuid);
}

BENCHMARK(chooseChordSet)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::State
