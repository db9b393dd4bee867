#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "playback/keys_lock/KeysLock.h"
#include "state/bind/Model.h"
#include "support/TestProcessor.h"

#include <benchmark/benchmark.h>

namespace Orvanta::Bind
{
namespace
{
using namespace Testing;
namespace Arpeggio = Core::Sequencer::Arpeggio;

/** What every edit of a bound track costs the message thread, with eight arpeggios as children. */
void rebuildBoundClips(benchmark::State& state)
{
    TestProcessor processor;
    auto& model = processor->getBindModel();
    processor.addChords({ static_cast<std::size_t>(state.range()), cMajor });

    for (auto child = 0; child < 8; ++child)
    {
        auto& track = processor.addTrack();
        const auto clip = processor.addFollower(track, 0.0, processor.master().getEndTime());
        processor.attach<Arpeggio::Transform>(clip, Arpeggio::PatternType::up);
        model.bindChildTrack(track.getUid());
    }

    processor.settle();

    for (auto _ : state)
    {
        model.setBoundZone(Zone::mainTrack);
        pumpPendingMessages();
    }
}

/** A new scale makes the keys lock work out the chords of every row of the Create page again. */
void rebuildLockTargets(benchmark::State& state)
{
    const auto& catalogue = *Core::MusicTheory::ScalesData::getInstance();
    const std::array scales { catalogue.getScale("C Major scale"), catalogue.getScale("G Minor scale") };

    TestProcessor processor;
    processor.set(ParameterIds::mainTabs, 1);
    processor->getBrowse().setSelectedScale(scales.back()->getId());
    processor.settle();
    std::size_t count = 0;

    for (auto _ : state)
    {
        processor->getKeysLock()->selectedScaleChanged(scales[count++ % scales.size()]);
        pumpPendingMessages();
    }
}

BENCHMARK(rebuildBoundClips)->Arg(16)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(rebuildLockTargets)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::Bind
