#include "platform/Sockets.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
#include <winsock2.h>
#else
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#endif

namespace Orvanta::Platform
{
namespace
{
#if JUCE_WINDOWS
constexpr int noSignal = 0;
constexpr int bothWays = SD_BOTH;
int pollSockets(pollfd* sockets, unsigned long count, int timeoutMs)
{
    return WSAPoll(sockets, count, timeoutMs);
}

bool wouldBlock()
{
    return WSAGetLastError() == WSAEWOULDBLOCK;
}
#else
constexpr int noSignal = MSG_NOSIGNAL;
constexpr int bothWays = SHUT_RDWR;
int pollSockets(pollfd* sockets, nfds_t count, int timeoutMs)
{
    return ::poll(sockets, count, timeoutMs);
}

bool wouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}
#endif
} // namespace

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

Readiness waitUntilReadable(int socketHandle, int timeoutMs)
{
    pollfd socket { .fd = static_cast<decltype(pollfd::fd)>(socketHandle), .events = POLLIN, .revents = 0 };
    const auto result = pollSockets(&socket, 1, timeoutMs);

    if (result == 0)
        return Readiness::timedOut;

    // A peer that hung up leaves the socket readable, and the read then says so.
    return result > 0 && (socket.revents & (POLLIN | POLLHUP)) != 0 ? Readiness::ready : Readiness::failed;
}

long receiveSome(int socketHandle, void* buffer, size_t maxBytes)
{
    return static_cast<long>(::recv(socketHandle, static_cast<char*>(buffer), static_cast<int>(maxBytes), 0));
}

bool sendAll(int socketHandle, const void* data, size_t size)
{
    const auto* next = static_cast<const char*>(data);

    while (size > 0)
    {
        const auto sent = ::send(socketHandle, next, static_cast<int>(std::min<size_t>(size, 1 << 20)), noSignal);

        if (sent < 0 && wouldBlock())
        {
            // A socket that JUCE connected does not wait by itself.
            pollfd socket { .fd = static_cast<decltype(pollfd::fd)>(socketHandle), .events = POLLOUT, .revents = 0 };

            if (pollSockets(&socket, 1, -1) < 0)
                return false;

            continue;
        }

        if (sent <= 0)
            return false;

        next += sent;
        size -= static_cast<size_t>(sent);
    }

    return true;
}

void shutDown(int socketHandle)
{
    ::shutdown(socketHandle, bothWays);
}
} // namespace Orvanta::Platform
