#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <sys/resource.h>

namespace Orvanta::Testing
{
/** While it lives, no file of this process grows beyond that size: the write that gets there is cut short, as on a disk
    that fills up. That goes for a redirected test log too, so check the results afterwards. */
class FullDisk final
{
public:
    explicit FullDisk(juce::int64 bytesPerFile)
    {
        getrlimit(RLIMIT_FSIZE, &usualLimit);
        const rlimit limit { static_cast<rlim_t>(bytesPerFile), usualLimit.rlim_max };
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &usualLimit);
        std::signal(SIGXFSZ, usualHandler);
    }

private:
    void (*const usualHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit usualLimit {};

    JUCE_DECLARE_NON_COPYABLE(FullDisk)
};
} // namespace Orvanta::Testing
