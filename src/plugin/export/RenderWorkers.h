#pragma once

#include "playback/engines/PlaybackEngineManager.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvanta::Plugin
{
/** Threads that render the engines of one block beside the thread that asks for it. An export makes them before it
    renders and joins them once it has.

    Blocks follow one another closely, so a worker that has finished spins a while for the next before it sleeps. Each
    thread takes the same tasks block after block where it can, so that a track's voices and reverb stay in the cache
    of the core that rendered them last. */
class RenderWorkers final : public Playback::EngineWorkers
{
public:
    /** As many threads as there are tracks, but no more than the cores that the calling thread may run on, less one,
        which is left to everything else. The workers run where the thread that starts them may. */
    static int threadsFor(int numTracks);

    /** Null where one thread is all there would be. */
    static std::unique_ptr<RenderWorkers> startIfUseful(int numThreads);

    /** Runs a function on a new thread; throws std::system_error when the system has none to give. */
    using ThreadStarter = std::function<std::thread(std::function<void()>)>;

    /** Starts `numThreads` - 1 threads: the one that calls runTasks() is the last. Of n threads numbered from 0, the
        caller first, thread k takes the tasks k, k + n, k + 2n and so on before any other. It does not wait for a
        worker that is slow to wake: whatever task is left when it is free, it takes itself. So where fewer threads
        start, or none, the caller renders what they would have. */
    explicit RenderWorkers(int numThreads, const ThreadStarter& startThread = startStandardThread);

    /** Joins the threads. */
    ~RenderWorkers() override;

    /** At most 65535 tasks. When tasks throw, the others still run, and the first exception is thrown here once all
        are done: on a worker's own thread it would end the program. */
    void runTasks(int count, const std::function<void(int)>& taskToRun) override;

private:
    static std::thread startStandardThread(std::function<void()> function);

    void serve(int home);

    /** Takes the round's tasks of its own share first, then what is left of the others'. */
    void takeTasks(int home, std::uint32_t ofRound);

    /** False once the share has gone on to another round. */
    bool takeShare(int share, std::uint32_t ofRound);
    void runTask(int index);

    /** Counts the calls of runTasks(); a change tells the workers that there is work. */
    std::atomic<std::uint32_t> round { 0 };
    std::atomic<bool> isStopping { false };

    /** The tasks of one thread: the round, how many of its tasks there are and the next of them to be taken, in one,
        so that a worker still busy with the last round can never take a task of the next by mistake. A cache line
        each, as every thread takes from its own. */
    struct alignas(64) Share
    {
        std::atomic<std::uint64_t> claims { 0 };
    };

    /** One for each thread asked for, the caller's first, made before any worker starts. The first `numShares` are
        used, one for each thread that started. */
    std::vector<Share> shares;
    int numShares = 1;

    std::atomic<const std::function<void(int)>*> task { nullptr };
    std::atomic<int> numUnfinished { 0 };

    std::vector<std::thread> threads;

    /** The first exception of the round. */
    std::mutex failureLock;
    std::exception_ptr failure;

    JUCE_DECLARE_NON_COPYABLE(RenderWorkers)
};
} // namespace Orvanta::Plugin
