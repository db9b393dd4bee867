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

    Blocks follow one another closely, so a worker that has finished spins a while for the next before it sleeps. */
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

    /** Starts `numThreads` - 1 threads: the one that calls runTasks() is the last. It does not wait for a worker that
        is slow to wake: whatever task is left when it is free, it takes itself. So where fewer threads start, or
        none, the caller renders what they would have. */
    explicit RenderWorkers(int numThreads, const ThreadStarter& startThread = startStandardThread);

    /** Joins the threads. */
    ~RenderWorkers() override;

    /** At most 65535 tasks. When tasks throw, the others still run, and the first exception is thrown here once all
        are done: on a worker's own thread it would end the program. */
    void runTasks(int count, const std::function<void(int)>& taskToRun) override;

private:
    static std::thread startStandardThread(std::function<void()> function);

    void serve();
    void takeTasks();
    void runTask(int index);

    /** Counts the calls of runTasks(); a change tells the workers that there is work. */
    std::atomic<std::uint32_t> round { 0 };
    std::atomic<bool> isStopping { false };

    /** The round, the number of its tasks and the next task to be taken, in one, so that a worker still busy with
        the last round can never take a task of the next by mistake. */
    std::atomic<std::uint64_t> claims { 0 };
    std::atomic<const std::function<void(int)>*> task { nullptr };
    std::atomic<int> numUnfinished { 0 };

    std::vector<std::thread> threads;

    /** The first exception of the round. */
    std::mutex failureLock;
    std::exception_ptr failure;

    JUCE_DECLARE_NON_COPYABLE(RenderWorkers)
};
} // namespace Orvanta::Plugin
