/*
 * Flushes both output streams and, on Linux, points their descriptors at /dev/null.
 */
#include "platform/Console.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdio>

namespace Orvanta::Platform
{
void silenceConsole()
{
    // Text still buffered would otherwise be lost with the later output.
    std::fflush(stdout);
    std::fflush(stderr);

#if JUCE_LINUX
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);

    if (nowhere < 0)
        return;

    // The duplicates lack close-on-exec, so child processes inherit them.
    for (const int stream : { STDOUT_FILENO, STDERR_FILENO })
        dup2(nowhere, stream);

    close(nowhere);
#endif
}
} // namespace Orvanta::Platform
