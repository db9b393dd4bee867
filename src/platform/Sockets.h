#pragma once

#include <cstddef>

/** What sockets need that differs by operating system. The calls on a socket handle may come from several threads at
    once, as long as only one of them closes it, after the others are done with it. */
namespace Orvanta::Platform
{
/** Lets writes on this thread to a socket whose peer has gone fail with an error, where POSIX would otherwise end the
    whole process with SIGPIPE. Call it first thing on a thread of your own that writes to sockets. */
void ignoreBrokenPipesOnThisThread();

enum class Readiness
{
    ready,
    timedOut,
    failed
};

/** Waits until the socket has bytes to read, or its peer has closed it. */
Readiness waitUntilReadable(int socketHandle, int timeoutMs);

/** What has arrived, up to `maxBytes`, without waiting once waitUntilReadable() said so. 0 when the peer has closed
    the socket, below 0 on an error. */
long receiveSome(int socketHandle, void* buffer, size_t maxBytes);

/** Writes all of it, waiting as long as the peer takes to read. False when the socket fails or is shut down. */
bool sendAll(int socketHandle, const void* data, size_t size);

/** Ends every read and write of the socket, also those that wait on other threads, without closing it. */
void shutDown(int socketHandle);

enum class PeerUser
{
    same,
    other,

    /** The system does not say. */
    unknown
};

/** Whether the process at the other end of a TCP connection on this machine runs as the same user as this one. An
    end that has gone by the time of asking counts as another user's. */
PeerUser userAtOtherEnd(int socketHandle);
} // namespace Orvanta::Platform
