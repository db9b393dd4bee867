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

#if JUCE_LINUX
#include "platform/Descriptor.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <optional>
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

#if JUCE_LINUX
/** The kernel answers at once; this only bounds the wait for one that never does. */
constexpr int diagnosticsTimeoutMs = 100;

/** The user who owns the TCP socket of this machine whose own address is `own` and whose peer's is `peer`, as the
    kernel's socket diagnostics (which `ss` reads) tell any user; nothing when there is no such socket or the kernel
    does not say. */
std::optional<uid_t> ownerOfSocket(const sockaddr_in& own, const sockaddr_in& peer)
{
    const Descriptor netlink(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));

    if (netlink.value < 0)
        return std::nullopt;

    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 query;
    } request {};

    // Without a request to list them all, the kernel looks up the one socket of these two addresses.
    request.header.nlmsg_len = sizeof(request);
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.query.sdiag_family = AF_INET;
    request.query.sdiag_protocol = IPPROTO_TCP;
    request.query.idiag_states = ~0U;
    request.query.id.idiag_sport = own.sin_port;
    request.query.id.idiag_dport = peer.sin_port;
    request.query.id.idiag_src[0] = own.sin_addr.s_addr;
    request.query.id.idiag_dst[0] = peer.sin_addr.s_addr;
    request.query.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.query.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;

    if (::sendto(netlink.value, &request, sizeof(request), 0, reinterpret_cast<const sockaddr*>(&kernel),
                 sizeof(kernel))
            != static_cast<ssize_t>(sizeof(request))
        || waitUntilReadable(netlink.value, diagnosticsTimeoutMs) != Readiness::ready)
        return std::nullopt;

    std::array<char, 8192> answer {};
    const auto size = ::recv(netlink.value, answer.data(), answer.size(), MSG_DONTWAIT);
    constexpr auto headerSize = NLMSG_ALIGN(sizeof(nlmsghdr));
    nlmsghdr header {};

    if (size < static_cast<ssize_t>(sizeof(header)))
        return std::nullopt;

    std::memcpy(&header, answer.data(), sizeof(header));

    // An error, the socket not found among them, comes as a message of its own type.
    if (header.nlmsg_type != SOCK_DIAG_BY_FAMILY || header.nlmsg_len > static_cast<size_t>(size)
        || header.nlmsg_len < headerSize + sizeof(inet_diag_msg))
        return std::nullopt;

    inet_diag_msg socket {};
    std::memcpy(&socket, answer.data() + headerSize, sizeof(socket));
    return socket.idiag_uid;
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

PeerUser userAtOtherEnd(int socketHandle)
{
#if JUCE_LINUX
    sockaddr_in own {}, peer {};
    socklen_t ownSize = sizeof(own), peerSize = sizeof(peer);

    if (::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0 || own.sin_family != AF_INET)
        return PeerUser::unknown;

    if (::getpeername(socketHandle, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
        return PeerUser::other;

    if (const auto owner = ownerOfSocket(peer, own))
        return *owner == ::geteuid() ? PeerUser::same : PeerUser::other;

    // The kernel would know this end as surely as the other: when it says nothing of either, it cannot tell.
    return ownerOfSocket(own, peer) ? PeerUser::other : PeerUser::unknown;
#else
    juce::ignoreUnused(socketHandle);
    return PeerUser::unknown;
#endif
}
} // namespace Orvanta::Platform
