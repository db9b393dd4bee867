#include "platform/Cores.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
#include <sched.h>

#include <cerrno>
#include <memory>
#include <optional>
#elif JUCE_WINDOWS
#include <bit>
#include <windows.h>
#endif

namespace Orvanta::Platform
{
#if JUCE_LINUX
namespace
{
struct FreeCpuSet
{
    void operator()(cpu_set_t* set) const { CPU_FREE(set); }
};

/** The number of cores in the calling thread's affinity, or none when the system will not say. */
std::optional<int> coresInAffinity()
{
    // A machine may have more cores than the fixed set can name: the set grows until the system's mask fits in it.
    constexpr int largestCount = 1 << 16;

    for (int count = CPU_SETSIZE; count <= largestCount; count *= 2)
    {
        const auto size = CPU_ALLOC_SIZE(count);
        const std::unique_ptr<cpu_set_t, FreeCpuSet> set(CPU_ALLOC(count));

        if (set == nullptr)
            return std::nullopt;

        if (sched_getaffinity(0, size, set.get()) == 0)
            return CPU_COUNT_S(size, set.get());

        if (errno != EINVAL)
            return std::nullopt;
    }

    return std::nullopt;
}
} // namespace

int numUsableCores()
{
    return std::max(1, coresInAffinity().value_or(juce::SystemStats::getNumCpus()));
}
#elif JUCE_WINDOWS
int numUsableCores()
{
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;

    if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask) == 0 || processMask == 0)
        return std::max(1, juce::SystemStats::getNumCpus());

    return std::popcount(static_cast<unsigned long long>(processMask));
}
#else
int numUsableCores()
{
    return std::max(1, juce::SystemStats::getNumCpus());
}
#endif
} // namespace Orvanta::Platform
