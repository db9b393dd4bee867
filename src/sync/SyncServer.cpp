#include "sync/SyncServer.h"

#include "sync/Registry.h"

namespace Orvanta::Sync
{
namespace
{
constexpr int probeTimeoutMs = 500;
} // namespace

SyncServer::SyncServer(SyncInstance& instanceToServe) : instance(instanceToServe), registryLock(Registry::getLockName())
{
    if (!beginWaitingForSocket(0, localHost))
        return;

    port = getBoundPort();
    registerPort();
}

SyncServer::~SyncServer()
{
    stop();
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
    if (Registry::readText() == lastRegistryText)
        return;

    const juce::InterProcessLock::ScopedLockType locked(registryLock);

    if (!locked.isLocked())
        return;

    // Every writer holds the lock, and so the file stays what this reads.
    lastRegistryText = Registry::readText();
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
                      // One that has not reached the message thread yet is still being set up by the accept thread.
                      if (!connection->hasStarted())
                          return false;

                      if (!connection->isConnected())
                          return true;

                      connection->sendMessageOfType(MessageType::fullState);
                      return false;
                  });
}

void SyncServer::notifyLeaderChanged(int leaderPortToReport, bool force)
{
    observers.call([&](Observer& observer) { observer.leaderChanged(leaderPortToReport, force); });
}

juce::InterprocessConnection* SyncServer::createConnectionObject()
{
    const std::scoped_lock lock(incomingMutex);
    return incoming.emplace_back(std::make_unique<SyncConnection>(instance, SyncConnection::Direction::incoming)).get();
}
} // namespace Orvanta::Sync
