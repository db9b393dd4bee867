#include "plugin/export/RenderWorkers.h"

#include "platform/Cores.h"

#include <chrono>
#include <system_error>

#if JUCE_INTEL
#include <immintrin.h>
#elif JUCE_ARM && JUCE_MSVC
#include <intrin.h>
#endif

namespace Orvanta::Plugin
{
namespace
{
/** Longer than the gap between two blocks of an export, short enough not to keep a core busy for nothing. */
constexpr auto longestSpin = std::chrono::microseconds(500);

/** Some microseconds of pauses: the clock is read at each turn handed to the system. */
constexpr int pausesBetweenYields = 64;

constexpr int roundShift = 32;
constexpr int countShift = 16;
constexpr std::uint64_t fieldMask = 0xffff;

/** Lets the other thread of this core run while this one waits, without a call to the system, which would hand the
    core to any other program that is ready, perhaps for a whole time slice while the next block waits. Where the
    processor has no such hint, the turn of the loop is the pause. */
void pauseBriefly()
{
#if JUCE_INTEL
    _mm_pause();
#elif JUCE_ARM && JUCE_MSVC
    __yield();
#elif JUCE_ARM
    __asm__ __volatile__("yield");
#endif
}

std::uint64_t claimsOf(std::uint32_t round, int count)
{
    return (std::uint64_t { round } << roundShift) | (static_cast<std::uint64_t>(count) << countShift);
}

/** Spins a while, then sleeps, until the value is no longer `old`. Now and then it hands its core to the system: where
    other programs keep every core busy, the thread that would change the value may be waiting for this one's. */
template <typename Value>
Value awaitChange(const std::atomic<Value>& value, Value old)
{
    const auto spinEnd = std::chrono::steady_clock::now() + longestSpin;

    for (int attempt = 1;; ++attempt)
    {
        if (const auto current = value.load(std::memory_order_acquire); current != old)
            return current;

        if (attempt % pausesBetweenYields != 0)
            pauseBriefly();
        else if (std::chrono::steady_clock::now() > spinEnd)
            break;
        else
            std::this_thread::yield();
    }

    value.wait(old, std::memory_order_acquire);
    return value.load(std::memory_order_acquire);
}
} // namespace

int RenderWorkers::threadsFor(int numTracks)
{
    const auto spareCores = Platform::numUsableCores() - 1;
    return std::clamp(numTracks, 1, std::max(1, spareCores));
}

std::unique_ptr<RenderWorkers> RenderWorkers::startIfUseful(int numThreads)
{
    return numThreads > 1 ? std::make_unique<RenderWorkers>(numThreads) : nullptr;
}

RenderWorkers::RenderWorkers(int numThreads, const ThreadStarter& startThread)
    : shares(static_cast<size_t>(std::max(1, numThreads)))
{
    threads.reserve(static_cast<size_t>(std::max(0, numThreads - 1)));

    for (int index = 1; index < numThreads; ++index)
    {
        try
        {
            threads.push_back(startThread([this, index] { serve(index); }));
        }
        catch (const std::system_error&)
        {
            // A host short of threads must not end for it; those that did start are enough.
            break;
        }
    }

    // The workers read this only once runTasks() has told them of a round, after it was written.
    numShares = static_cast<int>(threads.size()) + 1;
}

std::thread RenderWorkers::startStandardThread(std::function<void()> function)
{
    return std::thread(std::move(function));
}

RenderWorkers::~RenderWorkers()
{
    isStopping = true;
    ++round;
    round.notify_all();

    for (auto& thread : threads)
        thread.join();
}

void RenderWorkers::runTasks(int count, const std::function<void(int)>& taskToRun)
{
    jassert(count >= 0 && static_cast<std::uint64_t>(count) <= fieldMask);

    if (count <= 0)
        return;

    // No task of the last round is running, so none of these is read now.
    task.store(&taskToRun, std::memory_order_relaxed);
    numUnfinished.store(count, std::memory_order_relaxed);
    const auto thisRound = round.load(std::memory_order_relaxed) + 1;

    for (int share = 0; share < numShares; ++share)
    {
        const auto numInShare = share < count ? (count - share + numShares - 1) / numShares : 0;
        shares[static_cast<size_t>(share)].claims.store(claimsOf(thisRound, numInShare), std::memory_order_release);
    }

    round.store(thisRound, std::memory_order_release);
    round.notify_all();
    takeTasks(0, thisRound);

    for (auto left = numUnfinished.load(std::memory_order_acquire); left != 0;)
        left = awaitChange(numUnfinished, left);

    // Every task has ended, so no worker touches it now.
    if (auto thrown = std::exchange(failure, nullptr))
        std::rethrow_exception(thrown);
}

void RenderWorkers::serve(int home)
{
    // Each thread has its own floating-point modes, and the sound must not depend on the thread that made it.
    juce::FloatVectorOperations::disableDenormalisedNumberSupport();

    for (std::uint32_t seen = 0;;)
    {
        seen = awaitChange(round, seen);

        if (isStopping)
            return;

        takeTasks(home, seen);
    }
}

void RenderWorkers::takeTasks(int home, std::uint32_t ofRound)
{
    for (int offset = 0; offset < numShares; ++offset)
        if (!takeShare((home + offset) % numShares, ofRound))
            return;
}

bool RenderWorkers::takeShare(int share, std::uint32_t ofRound)
{
    auto& claims = shares[static_cast<size_t>(share)].claims;

    for (auto state = claims.load(std::memory_order_acquire);;)
    {
        // A thread that comes late to the next round begins it with its own share, like the others.
        if (static_cast<std::uint32_t>(state >> roundShift) != ofRound)
            return false;

        const auto next = state & fieldMask;

        if (next >= ((state >> countShift) & fieldMask))
            return true;

        if (!claims.compare_exchange_weak(state, state + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            continue;

        runTask(share + static_cast<int>(next) * numShares);

        if (numUnfinished.fetch_sub(1, std::memory_order_acq_rel) == 1)
            numUnfinished.notify_all();

        state = claims.load(std::memory_order_acquire);
    }
}

void RenderWorkers::runTask(int index)
{
    try
    {
        (*task.load(std::memory_order_relaxed))(index);
    }
    catch (...)
    {
        const std::scoped_lock lock(failureLock);

        if (failure == nullptr)
            failure = std::current_exception();
    }
}
} // namespace Orvanta::Plugin
