#pragma once

#include "core/sequencer/arrangement/Track.h"
#include "state/browse/Browse.h"
#include "sync/Registry.h"
#include "sync/SyncServer.h"

#include <atomic>
#include <optional>

namespace Orvanta::Sync
{
/** Lets running instances share one main track: one leads, and every other with auto sync on follows it, replacing its
    own main-track clips with the leader's whenever those or the leader's colour settings change. Instances meet
    through the registry and talk over sockets on 127.0.0.1.

    An instance leads when the registry names its port, follows while it holds a connection to a leader, and is idle
    otherwise. Message thread only, but for setAutoSync(). */
class SyncManager final : private juce::Timer,
                          public Core::Sequencer::Track::Observer,
                          private SyncServer::Observer,
                          private State::Browse::Listener
{
public:
    /** The answer to the question whether a follower whose main track was edited stays out of live sync. */
    enum class Answer
    {
        stayDetached,
        followAgain
    };

    using Question = std::function<void(std::function<void(Answer)> answer)>;

    explicit SyncManager(SyncInstance instance);
    ~SyncManager() override;

    bool isLeader() const;
    bool isFollowing() const { return follower != nullptr; }
    bool isIdle() const { return !isFollowing() && !isLeader(); }

    /** The registry names a leader, which may be this instance. */
    bool hasLeader() const { return server->getLeaderPort() != Registry::noPort; }

    void setLeading(bool lead) { server->setLeading(lead); }

    /** Switches auto sync on and connects to the registered leader, unless this instance leads. */
    void follow();

    /** A leader stops leading; a follower drops its leader and switches "auto_sync" off. */
    void disconnect();

    /** While off, a new leader in the registry is ignored, and a present connection kept. Any thread. */
    void setAutoSync(bool shouldFollow) { autoSync = shouldFollow; }

    /** Call when the main arrangement has been replaced. */
    void observeMainTrack();

    /** When leading: sends the main track to the followers 200 ms after the last of a run of changes. */
    void requestBroadcast();

    /** How long a leader that did not prove itself, or hung up before it sent any state, is left alone. */
    static constexpr int refusedRetryMs = 10000;

    /** The port of this instance's server; Registry::noPort when it could not listen. */
    int getPort() const { return server->getPort(); }

    /** Asks the user, once a follower's own edit has taken it out of live sync. With no window to ask in, or one that
        closes over the question, it stays out, keeping the edit, and the next window says so. */
    Question askWhetherToStayDetached;

    // Track::Observer: changes of the main track.
    void onClipAttached(Core::Sequencer::Track&, Core::Sequencer::Uid) override;
    void onClipDetached(Core::Sequencer::Track&, Core::Sequencer::Uid) override;
    void onClipMoved(Core::Sequencer::Track&, Core::Sequencer::Uid) override;
    void onClipResized(Core::Sequencer::Track&, Core::Sequencer::Uid) override;
    void onClipChanged(Core::Sequencer::Track&, Core::Sequencer::Uid) override;

private:
    class SyncTimer;

    void timerCallback() override;
    void dropFollowerThatWasRefused();
    void retryRefusedLeader();
    void leaderChanged(int leaderPort, bool force) override;
    void colourSettingsChanged(State::ColourSettings) override;
    void mainTrackChanged();
    void detachIfFollowing();
    void showQuestion(std::function<void(Answer)> answer);

    SyncInstance instance;
    std::optional<Core::Sequencer::ScopedObserver<SyncManager, Core::Sequencer::Track>> mainTrackObserver;
    std::unique_ptr<SyncServer> server;
    std::unique_ptr<SyncConnection> follower;
    int followedPort = Registry::noPort;
    std::atomic<bool> autoSync { true };

    /** A leader that did not prove itself is not asked again until then. */
    int refusedPort = Registry::noPort;
    juce::Time refusedUntil;

    std::unique_ptr<SyncTimer> syncTimer;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SyncManager)
    JUCE_DECLARE_NON_COPYABLE(SyncManager)
};
} // namespace Orvanta::Sync
