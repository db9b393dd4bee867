#include "sync/SyncServer.h"

#include "platform/Sockets.h"
#include "sync/Registry.h"

namespace Orvanta::Sync
{
namespace
{
constexpr int probeTimeoutMs = 500;

/** How often the accept thread looks whether it should end. */
constexpr int wakeIntervalMs = 100;
} // namespace

SyncServer::SyncServer(SyncInstance& instanceToServe)
    : Thread("Live Sync Server"), instance(instanceToServe), registryLock(Registry::getLockName())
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
    incoming.clear();
}

bool SyncServer::editRegistry(MissingFile missingFile, const std::function<Outcome(juce::ValueTree&)>& edit)
{
    const juce::InterProcessLock::ScopedLockType locked(registryLock);

    if (!locked.isLocked())
        return false;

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
    editRegistry(MissingFile::readsAsEmpty,
                 [this](juce::ValueTree& registry)
                 {
                     if (Registry::hasServer(registry, port))
                         return Outcome::leaveAlone;

                     Registry::addServer(registry, port);
                     return Outcome::write;
                 });
}

void SyncServer::unregisterPort()
{
    if (port == Registry::noPort)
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
    // Without a port of its own it would only write the present leader out.
    if (lead == leading || (lead && port == Registry::noPort))
        return;

    const auto isWritten = editRegistry(MissingFile::leavesAlone,
                                        [&](juce::ValueTree& registry)
                                        {
                                            Registry::setLeaderPort(registry, lead ? port : Registry::noPort);
                                            return Outcome::write;
                                        });

    if (isWritten)
        leading = lead;
}

void SyncServer::pollRegistry()
{
    const auto file = Registry::getFile();

    if (file.loadFileAsString() == lastRegistryText)
        return;

    const juce::InterProcessLock::ScopedLockType locked(registryLock);

    if (!locked.isLocked())
        return;

    // Every writer holds the lock, and so the file stays what this reads.
    lastRegistryText = file.loadFileAsString();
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
    const std::scoped_lock lock(incomingMutex);

    std::erase_if(incoming,
                  [](const auto& connection)
                  {
                      if (connection->hasEnded())
                          return true;

                      // Until it has proven itself, and the message thread has heard so, it gets nothing.
                      if (connection->isTrusted())
                          connection->sendMessageOfType(MessageType::fullState);

                      return false;
                  });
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
    const std::scoped_lock lock(incomingMutex);
    std::erase_if(incoming, [](const auto& connection) { return connection->hasEnded(); });

    // One more is closed as it comes, so that a flood of them costs the instance nothing that lasts.
    if (incoming.size() >= maxConnections)
        return;

    incoming.push_back(std::make_unique<SyncConnection>(instance, std::move(socket), port));
}
} // namespace Orvanta::Sync
