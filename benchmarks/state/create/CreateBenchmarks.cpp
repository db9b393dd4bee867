#include "core/music_theory/tables/ScalesData.h"
#include "state/create/CreateArrangementManager.h"
#include "support/Target.h"
#include "support/TestProcessor.h"

namespace Orvanta::State
{
namespace
{
Core::MusicTheory::ScaleId idOf(const char* scaleName)
{
    return Core::MusicTheory::ScalesData::getInstance()->getScale(scaleName)->getId();
}

/** With the Create page shown and a destination chosen, so that every row that follows the scale is rebuilt. */
void changeScale(benchmark::State& state)
{
    Testing::setTarget(state, "under 30 ms");

    Testing::TestProcessor processor;
    processor.set(ParameterIds::mainTabs, 1);
    processor->getCreate().setSelectedDestinationScale(idOf("F Major scale"));

    const std::array scales { idOf("C Major scale"), idOf("G Minor scale") };
    std::size_t count = 0;

    for (auto _ : state)
        processor->getBrowse().setSelectedScale(scales[count++ % scales.size()]);
}

BENCHMARK(changeScale)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::State
