#pragma once

#include <fstream>
#include <string>

/** The memory of this process as the kernel counts it, in megabytes: all that the process touches counts, on every
    thread, however it was allocated. */
namespace Orvanta::Testing::ProcessMemory
{
inline double fieldOfStatus(const std::string& field)
{
    std::ifstream status("/proc/self/status");

    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":"))
            return std::stod(line.substr(field.size() + 1)) / 1024.0;

    return 0.0;
}

inline double resident()
{
    return fieldOfStatus("VmRSS");
}

/** The most the process has held since it started, or since resetPeak(). */
inline double peak()
{
    return fieldOfStatus("VmHWM");
}

/** From now on peak() counts from what the process holds now. False where the kernel cannot do that. */
inline bool resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    constexpr double slackMegabytes = 1.0;
    return peak() <= resident() + slackMegabytes;
}
} // namespace Orvanta::Testing::ProcessMemory
