#include "platform/Sockets.h"

#include <juce_core/juce_core.h>

#if !JUCE_WINDOWS
#include <csignal>
#include <pthread.h>
#endif

namespace Orvanta::Platform
{
void ignoreBrokenPipesOnThisThread()
{
#if !JUCE_WINDOWS
    // A blocked SIGPIPE stays pending on this thread, where nothing ever unblocks it, and send() reports EPIPE.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
#endif
}
} // namespace Orvanta::Platform
