/*
 * Keeps this instance leading, following or idle, with a poll on the message thread driving the
 * changes. A poll drops a connection that came to nothing, then lets the server read the registry;
 * the server's report comes back through leaderChanged(), which makes the connection. Edits of the
 * main track go two ways: a leader's pass through the sync timer to a broadcast, a follower's end
 * its connection and raise a question. The server and the connection hold references to
 * `instance`, so both must go before it.
 */
#include "sync/SyncManager.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/transforms/ScopedGlobalChangeFlag.h"
#include "sync/SyncTimer.h"

namespace Orvanta::Sync
{
using namespace Core::Sequencer;

namespace
{
constexpr int pollIntervalMs = 500;
constexpr int connectTimeoutMs = 1000;
} // namespace

SyncManager::SyncManager(SyncInstance instanceToSync)
    : askWhetherToStayDetached([this](auto answer) { showQuestion(std::move(answer)); }),
      instance(std::move(instanceToSync))
{
    // Not in the initialiser list: the weak reference's master is the last member to be made.
    syncTimer = std::make_unique<SyncTimer>(
        [manager = juce::WeakReference<SyncManager>(this)]
        {
            if (manager != nullptr)
                manager->server->broadcastToFollowers();
        });

    server = std::make_unique<SyncServer>(instance);
    server->addObserver(this);
    instance.browse.addListener(this);
    // Comes after the server is made, since it ends in requestBroadcast(), which asks the server
    // for its ports.
    observeMainTrack();
    startTimer(pollIntervalMs);
}

SyncManager::~SyncManager()
{
    stopTimer();
    // Ends the timer's thread while the server that its job uses still exists.
    syncTimer.reset();
    instance.browse.removeListener(this);
    server->removeObserver(this);
    follower.reset();
    server.reset();
    mainTrackObserver.reset();
    masterReference.clear();
}

bool SyncManager::isLeader() const
{
    // Both ports are noPort when listening failed and nobody leads, so equality alone would make
    // such an instance a leader.
    return server->getLeaderPort() != Registry::noPort && server->getLeaderPort() == server->getPort();
}

void SyncManager::follow()
{
    autoSync = true;

    // The registry may be unchanged, and then no poll would report the leader, so it is reported
    // here. autoSync must be on by now, or leaderChanged() returns early.
    if (!server->isLeading() && server->getLeaderPort() != Registry::noPort)
        server->notifyLeaderChanged(server->getLeaderPort(), true);
}

void SyncManager::disconnect()
{
    if (isLeader())
    {
        // isLeader() stays true until a poll has read the registry again, since this leaves the
        // server's leaderPort as it was.
        server->setLeading(false);
        return;
    }

    if (!isFollowing())
        return;

    // The parameter's handler would say the same, but only with the next audio block.
    instance.parameters.setValue(ParameterIds::autoSync, 0.0f);
    setAutoSync(false);
    follower.reset();
}

void SyncManager::observeMainTrack()
{
    mainTrackObserver.reset();

    if (auto* arrangement = instance.mainArrangement())
        if (const auto track = arrangement->getMasterTrack())
            mainTrackObserver.emplace(*this, *track);

    requestBroadcast();
}

void SyncManager::requestBroadcast()
{
    if (isLeader())
        syncTimer->trigger();
}

void SyncManager::timerCallback()
{
    // Goes first, so that the hold on a refused port is in place if the poll reports that port
    // again. The retry goes last, to compare with the leader just read.
    dropFollowerThatWasRefused();
    server->pollRegistry();
    retryRefusedLeader();
}

void SyncManager::dropFollowerThatWasRefused()
{
    // A leader that gave up on the handshake just as this end finished it closes without ever answering, and the
    // registry, which still names it, would never say to ask again.
    if (follower == nullptr || !(follower->wasRefused() || follower->wasLostUnanswered()))
        return;

    refusedPort = followedPort;
    refusedUntil = juce::Time::getCurrentTime() + juce::RelativeTime::milliseconds(refusedRetryMs);
    follower.reset();
}

void SyncManager::retryRefusedLeader()
{
    if (refusedPort == Registry::noPort || juce::Time::getCurrentTime() < refusedUntil)
        return;

    // Cleared first, so that one refusal gives at most one retry from here and leaderChanged() no
    // longer sees a hold.
    const auto port = std::exchange(refusedPort, Registry::noPort);

    if (follower == nullptr && port == server->getLeaderPort())
        leaderChanged(port, false);
}

void SyncManager::leaderChanged(int leaderPort, bool /*force*/)
{
    if (!autoSync)
        return;

    // Dropped even when the port is the same as before, and when this instance is the one named,
    // since a leader must not follow as well.
    follower.reset();

    if (leaderPort == Registry::noPort || leaderPort == server->getPort())
        return;

    if (leaderPort == refusedPort && juce::Time::getCurrentTime() < refusedUntil)
        return;

    auto connection = std::make_unique<SyncConnection>(instance, SyncConnection::Direction::outgoing);

    // It asks for the state once both sides have proven themselves.
    if (connection->connectToSocket(localHost, leaderPort, connectTimeoutMs))
    {
        follower = std::move(connection);
        followedPort = leaderPort;
    }
}

void SyncManager::onClipAttached(Track&, Uid)
{
    mainTrackChanged();
}

void SyncManager::onClipDetached(Track&, Uid)
{
    mainTrackChanged();
}

void SyncManager::onClipMoved(Track&, Uid)
{
    mainTrackChanged();
}

void SyncManager::onClipResized(Track&, Uid)
{
    mainTrackChanged();
}

void SyncManager::onClipChanged(Track&, Uid)
{
    // Outside the condition below, because a leader's global transform still has to reach its
    // followers.
    requestBroadcast();

    // What a received state or a global transform does to the clips is nobody's edit.
    if ((follower == nullptr || !follower->isReceiving()) && !isApplyingGlobalChange())
        detachIfFollowing();
}

void SyncManager::colourSettingsChanged(State::ColourSettings)
{
    mainTrackChanged();
}

void SyncManager::mainTrackChanged()
{
    // At most one of these two acts: the first needs a leader, the second returns for one.
    requestBroadcast();
    detachIfFollowing();
}

void SyncManager::detachIfFollowing()
{
    if (isLeader() || follower == nullptr || follower->isApplying())
        return;

    // Comes before the question, so that no state from the leader replaces the edit while it is
    // open, and further edits find no follower and ask nothing.
    disconnect();

    askWhetherToStayDetached(
        [manager = juce::WeakReference<SyncManager>(this)](Answer answer)
        {
            if (manager != nullptr && answer == Answer::followAgain)
                manager->follow();
        });
}

void SyncManager::showQuestion(std::function<void(Answer)> answer)
{
    constexpr int okResult = 1;

    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::WarningIcon)
                             .withTitle("Disconnect From Live Sync")
                             .withMessage("This action will remove this instance from Live Sync - it will no longer "
                                          "follow the leader.")
                             .withButton("Ok")
                             .withButton("Cancel");

    // With nobody to answer, following again would throw the edit away unseen: it stays, and a window says so.
    instance.showPrompt(options,
                        [manager = juce::WeakReference<SyncManager>(this), answer = std::move(answer)](int result)
                        {
                            if (manager == nullptr)
                                return;

                            if (result == SyncInstance::noAnswer)
                                manager->instance.showNotice(
                                    "Disconnected From Live Sync",
                                    "Your edit of the main track was kept, and this instance no longer follows the "
                                    "leader.");

                            // 1 (Ok) and -1 (noAnswer) keep the instance out; 0 (Cancel or Escape)
                            // follows again.
                            answer(result == okResult || result == SyncInstance::noAnswer ? Answer::stayDetached
                                                                                          : Answer::followAgain);
                        });
}
} // namespace Orvanta::Sync
