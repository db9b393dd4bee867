#pragma once

#include <sched.h>

#include <stdexcept>
#include <thread>

namespace Orvanta::Testing
{
/** The number of cores that the calling thread may run on, as the system counts them. */
inline int coresOfThisThread()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof(set), &set);
    return CPU_COUNT(&set);
}

/** Calls `function` on a thread of its own that may run on only the first `numCores` of the cores the calling thread
    may, and returns what it returns. The calling thread keeps its own. */
template <typename Function>
auto onCores(int numCores, Function function)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof(allowed), &allowed);

    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);

    for (int core = 0, taken = 0; core < CPU_SETSIZE && taken < numCores; ++core)
        if (CPU_ISSET(core, &allowed))
        {
            CPU_SET(core, &narrowed);
            ++taken;
        }

    decltype(function()) result {};
    bool isNarrowed = false;

    std::thread(
        [&]
        {
            isNarrowed = sched_setaffinity(0, sizeof(narrowed), &narrowed) == 0;

            if (isNarrowed)
                result = function();
        })
        .join();

    if (!isNarrowed)
        throw std::runtime_error("The system would not narrow a thread's cores");

    return result;
}
} // namespace Orvanta::Testing
