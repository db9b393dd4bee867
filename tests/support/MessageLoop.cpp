#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#endif

namespace Orvanta::Testing
{
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;

    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }

    return true;
}

void pumpPendingMessages()
{
    // Messages are delivered in order, so this one comes after all that are waiting.
    bool isDelivered = false;
    juce::MessageManager::callAsync([&isDelivered] { isDelivered = true; });

    while (!isDelivered)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}

std::optional<int> messagesWaiting()
{
#if JUCE_LINUX
    // JUCE writes a byte to one end of a pair of sockets for each message it posts, and reads one back for each it
    // takes: the other end is the one the loop watches. Of the descriptors it watches, that one alone has an unnamed
    // peer: the display's connection has the server's address.
    for (const auto descriptor : juce::LinuxEventLoopInternal::getRegisteredFds())
    {
        sockaddr_un peer {};
        auto length = static_cast<socklen_t>(sizeof(peer));
        int waiting = 0;

        if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && peer.sun_family == AF_UNIX
            && length == sizeof(sa_family_t) && ioctl(descriptor, FIONREAD, &waiting) == 0)
            return waiting;
    }
#endif

    return std::nullopt;
}
} // namespace Orvanta::Testing
