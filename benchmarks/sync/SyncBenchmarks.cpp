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

/** Closing an instance's server, on the message thread, while connections that say nothing take every one of its
    places, as another user of the machine can keep them. */
void closingAServerWithEveryPlaceTaken(benchmark::State& state)
{
    TestProcessor processor;
    SyncInstance instance { .project = processor->getProject(),
                            .mainArrangement = [&] { return processor->getMainArrangement(); },
                            .browse = processor->getBrowse(),
                            .parameters = processor->getParameterManager(),
                            .showPrompt = {},
                            .showNotice = {} };

    for (auto _ : state)
    {
        state.PauseTiming();
        auto server = std::make_unique<SyncServer>(instance);
        std::vector<std::unique_ptr<juce::StreamingSocket>> silent;

        for (size_t place = 0; place < SyncServer::maxConnections; ++place)
        {
            silent.push_back(std::make_unique<juce::StreamingSocket>());
            silent.back()->connect(localHost, server->getPort(), 1000);
        }

        // Long enough for the server to take them all, and far shorter than the time they have to prove themselves.
        juce::Thread::sleep(300);
        state.ResumeTiming();

        server.reset();
    }

    setTarget(state, "under 200 ms");
}

BENCHMARK(closingAServerWithEveryPlaceTaken)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
} // namespace Orvanta::Sync
