#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "suggest/Model.h"
#include "support/Target.h"
#include "support/TestProcessor.h"

namespace Orvanta::Suggest
{
namespace
{
using namespace Core::MusicTheory;

/** One refresh as the timer runs it, with movement minimised: the list is worked out and written into its clips. The
    current chord takes turns, so that the chords and the clips change each time. */
void refreshDiscover(benchmark::State& state)
{
    Testing::setTarget(state, "under 15 ms");

    Testing::TestProcessor processor;
    processor->getBrowse().setSelectedScale(ScalesData::getInstance()->getScale("C Major scale")->getId());
    processor.set(ParameterIds::suggestDiscoverFilter, static_cast<double>(state.range(0)));
    processor.set(ParameterIds::suggestMinimizeMovement, 1);
    processor.set(ParameterIds::suggestOpen, 1);

    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    auto& model = processor->getSuggestModel();
    std::size_t count = 0;

    for (auto _ : state)
    {
        model.setCurrentChordFromClip(processor.arrangement().getClip(chords[count++ % chords.size()]));
        model.refreshDiscover();
    }
}

BENCHMARK(refreshDiscover)
    ->ArgName("filter")
    ->DenseRange(0, static_cast<int>(Model::DiscoverFilter::adventurous))
    ->Unit(benchmark::kMillisecond);

/** What the cache saves a refresh of "All" or "Adventurous" in a new key. */
void libraryCandidatesWithoutCache(benchmark::State& state)
{
    Testing::TestProcessor processor;
    const auto& sets = processor->getChordSetLibrary().getCatalogue().getExploreSets();
    const auto chord = ChordsData::getInstance()->getChord("A min7");
    const auto scale = ScalesData::getInstance()->getScale("C Major scale");

    for (auto _ : state)
        benchmark::DoNotOptimize(getLibraryChordCandidates(sets, chord, scale));
}

BENCHMARK(libraryCandidatesWithoutCache)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::Suggest
