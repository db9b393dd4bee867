#include "support/HeldUserLock.h"
#include "support/Target.h"
#include "support/TestProcessor.h"

#include "sync/FullState.h"
#include "sync/Registry.h"
#include "sync/Retargeter.h"
#include "sync/SyncManager.h"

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

/** A request to lead, on the message thread, while another process of the user holds the registry's lock for good: it
    gives up after its short wait, the program goes on, and the next poll tries again. */
void leadingWhileAnotherHoldsTheRegistryLock(benchmark::State& state)
{
    TestProcessor instance;
    HeldUserLock other(Registry::getLockName(), std::chrono::minutes(10));
    auto& sync = instance->getSyncManager();

    for (auto _ : state)
        sync.setLeading(true);

    state.counters["leads"] = sync.isLeader() ? 1.0 : 0.0;
    state.counters["lock held"] = other.isStillHeld() ? 1.0 : 0.0;
    setTarget(state, "under 20 ms, leads 0");
}

BENCHMARK(leadingWhileAnotherHoldsTheRegistryLock)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::Sync
