#pragma once

/** What sockets need that differs by operating system. */
namespace Orvanta::Platform
{
/** Lets writes on this thread to a socket whose peer has gone fail with an error, where POSIX would otherwise end the
    whole process with SIGPIPE. Call it first thing on a thread of your own that writes to sockets. */
void ignoreBrokenPipesOnThisThread();
} // namespace Orvanta::Platform
