#include "support/Target.h"
#include "support/TestProcessor.h"

#include "sync/FullState.h"
#include "sync/Retargeter.h"

namespace Orvanta::Sync
{
namespace
{
using namespace Testing;

/** What a follower does with a leader's message of 64 chords: read it, replace its main track, and take the scale. */
void applyingAStateOf64Chords(benchmark::State& state)
{
    TestProcessor leader;
    leader.addChords(std::vector<Keys>(64, cMajor), beat);
    const auto message = FullState::createMessage(leader->getMainArrangement(), leader->getBrowse());

    TestProcessor follower;
    SyncConnection::Retargeter retargeter([&] { return follower->getMainArrangement(); });

    for (auto _ : state)
    {
        const auto received = FullState::read(message);
        received->applyTo(*follower->getMainArrangement(), retargeter, follower->getBrowse());
    }

    state.counters["kB"] = static_cast<double>(message.getSize()) / 1000.0;
    setTarget(state, "under 30 ms");
}

BENCHMARK(applyingAStateOf64Chords)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::Sync
