#include "sync/SyncServer.h"

#include "platform/Sockets.h"
#include "platform/UserLock.h"
#include "sync/Registry.h"

#include <algorithm>
#include <iterator>

namespace Orvanta::Sync
{
namespace
{
constexpr int probeTimeoutMs = 500;

/** The longest the message thread waits for the registry's lock. Whoever holds it longer makes this instance try
    again at its next poll. */
constexpr int lockWaitMs = 5;

/** How often the accept thread looks whether it should end. */
constexpr int wakeIntervalMs = 100;
} // namespace

SyncServer::SyncServer(SyncInstance& instanceToServe)
    : Thread("JUCE IPC server"), instance(instanceToServe), registryLock(Registry::getLockName())
{
    if (!listener.createListener(0, localHost))
        return;

    port = listener.getBoundPort();
    registerPort();
    startThread();
}

SyncServer::~SyncServer()
{
    stopThread(-1);
    listener.close();
    unregisterPort();

    const std::scoped_lock lock(incomingMutex);

    // Each reader looks whether it should end only so often: told all at once, they end together.
    for (const auto& connection : incoming)
        connection->beginClosing();

    incoming.clear();
}

std::optional<bool> SyncServer::editRegistry(MissingFile missingFile,
                                             const std::function<Outcome(juce::ValueTree&)>& edit)
{
    const Platform::UserLock::Scoped locked(registryLock, lockWaitMs);

    if (!locked.isLocked())
        return std::nullopt;

    auto registry = missingFile == MissingFile::readsAsEmpty && !Registry::getFile().exists() ? Registry::makeEmpty()
                                                                                              : Registry::read();

    if (!registry.isValid())
        return false;

    switch (edit(registry))
    {
        case Outcome::leaveAlone:
            return false;
        case Outcome::writeOrDeleteWhenEmpty:
            if (registry.getNumChildren() == 0)
                return Registry::getFile().deleteFile();
            [[fallthrough]];
        case Outcome::write:
            return Registry::write(registry);
    }

    return false;
}

void SyncServer::registerPort()
{
    registrationPending = !editRegistry(MissingFile::readsAsEmpty,
                                        [this](juce::ValueTree& registry)
                                        {
                                            if (Registry::hasServer(registry, port))
                                                return Outcome::leaveAlone;

                                            Registry::addServer(registry, port);
                                            return Outcome::write;
                                        })
                               .has_value();
}

void SyncServer::unregisterPort()
{
    if (port == Registry::noPort || registrationPending)
        return;

    editRegistry(MissingFile::leavesAlone,
                 [this](juce::ValueTree& registry)
                 {
                     Registry::removeServer(registry, port);
                     return Outcome::writeOrDeleteWhenEmpty;
                 });
}

void SyncServer::setLeading(bool lead)
{
    pendingLeading.reset();

    // Without a port of its own it would only write the present leader out.
    if (lead == leading || (lead && port == Registry::noPort))
        return;

    const auto isWritten = editRegistry(MissingFile::leavesAlone,
                                        [&](juce::ValueTree& registry)
                                        {
                                            Registry::setLeaderPort(registry, lead ? port : Registry::noPort);
                                            return Outcome::write;
                                        });

    if (!isWritten)
        pendingLeading = lead;
    else if (*isWritten)
        leading = lead;
}

void SyncServer::catchUpWithWhatTheLockHeldUp()
{
    if (registrationPending)
        registerPort();

    if (pendingLeading)
        setLeading(*pendingLeading);
}

void SyncServer::pollRegistry()
{
    catchUpWithWhatTheLockHeldUp();

    if (Registry::readBytes() == lastRegistryBytes)
        return;

    const Platform::UserLock::Scoped locked(registryLock, lockWaitMs);

    if (!locked.isLocked())
        return;

    // Every writer holds the lock, and so the file stays what this reads.
    lastRegistryBytes = Registry::readBytes();
    auto registry = Registry::read();

    if (!registry.isValid())
        return;

    const auto named = Registry::getLeaderPort(registry);

    if (named != Registry::noPort)
    {
        juce::StreamingSocket probe;

        if (!probe.connect(localHost, named, probeTimeoutMs))
        {
            // The next poll reads the change and reports it.
            Registry::setLeaderPort(registry, Registry::noPort);
            Registry::write(registry);
            return;
        }
    }

    leaderPort = named;
    leading = named != Registry::noPort && named == port;
    notifyLeaderChanged(leaderPort, false);
}

void SyncServer::broadcastToFollowers()
{
    // The lock is held only to copy the list: the accept thread, which needs it for every connection that comes, must
    // not wait for a state that a long main track takes a while to make.
    std::vector<std::shared_ptr<SyncConnection>> followers;

    {
        const std::scoped_lock lock(incomingMutex);
        std::erase_if(incoming, [](const auto& connection) { return connection->hasEnded(); });

        // Until it has proven itself, and the message thread has heard so, it gets nothing.
        std::ranges::copy_if(incoming, std::back_inserter(followers),
                             [](const auto& connection) { return connection->canSend(); });
    }

    if (followers.empty())
        return;

    // Made once for all of them.
    const auto state = followers.front()->createMessage(MessageType::fullState);

    for (const auto& follower : followers)
        follower->sendMessage(state);
}

void SyncServer::notifyLeaderChanged(int leaderPortToReport, bool force)
{
    observers.call([&](Observer& observer) { observer.leaderChanged(leaderPortToReport, force); });
}

void SyncServer::run()
{
    while (!threadShouldExit())
    {
        if (Platform::waitUntilReadable(listener.getRawSocketHandle(), wakeIntervalMs) != Platform::Readiness::ready)
            continue;

        if (std::unique_ptr<juce::StreamingSocket> socket { listener.waitForNextConnection() })
            accept(std::move(socket));
    }
}

void SyncServer::accept(std::unique_ptr<juce::StreamingSocket> socket)
{
    // Another user's process is closed before it takes a place, so that a flood of them keeps none of this user's
    // instances out. Where the system cannot tell whose it is, the handshake alone decides.
    if (Platform::userAtOtherEnd(socket->getRawSocketHandle()) == Platform::PeerUser::other)
        return;

    std::vector<std::shared_ptr<SyncConnection>> ended;

    {
        const std::scoped_lock lock(incomingMutex);
        const auto [first, last] =
            std::ranges::stable_partition(incoming, [](const auto& connection) { return !connection->hasEnded(); });
        std::ranges::move(first, last, std::back_inserter(ended));
        incoming.erase(first, last);

        // One more is closed as it comes, so that a flood of them costs the instance nothing that lasts.
        if (incoming.size() < maxConnections)
            incoming.push_back(std::make_shared<SyncConnection>(instance, std::move(socket), port));
    }

    // Deleted on the message thread, which may be in a callback of one of them still, answering it: deleting one here
    // would wait for that.
    if (!ended.empty())
        juce::MessageManager::callAsync([ended = std::move(ended)] {});
}
} // namespace Orvanta::Sync
