#pragma once

#include "platform/UserLock.h"
#include "sync/SyncConnection.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace Orvanta::Sync
{
/** The instance's listening socket on 127.0.0.1, its entry in the registry, and the followers that have connected.

    It serves at most maxConnections at once and closes any further one as soon as it comes, as it does one from a
    process of another user; a connection that ends is deleted, on the message thread, after the next broadcast or the
    next connection, whichever comes first. The accept thread holds the list's lock only to change it, and a broadcast
    only to copy it.

    Message thread only, but for its accept thread, which makes the connections. */
class SyncServer final : private juce::Thread
{
public:
    class Observer
    {
    public:
        virtual ~Observer() = default;

        /** Also when the leader is the same as before, and with `noPort` when there is none. */
        virtual void leaderChanged(int leaderPort, bool force) = 0;
    };

    /** Listens on a port that the system chooses, and adds that port to the registry. */
    explicit SyncServer(SyncInstance& instance);

    /** Takes the port out of the registry, and disconnects every follower. The leader named in the registry stays, even
        when it is this instance: the others find out when they probe it. */
    ~SyncServer() override;

    /** The port it listens on; noPort when listening failed. */
    int getPort() const { return port; }

    /** As the registry said when it was last read; noPort for none. */
    int getLeaderPort() const { return leaderPort; }

    /** This instance has made itself the leader, whether or not its own poll has seen that yet. */
    bool isLeading() const { return leading; }

    /** Names this instance as the leader in the registry, or no leader. Nothing changes unless the registry could be
        written, so that another try is not taken for no change; while another process holds the registry's lock,
        each poll tries again. */
    void setLeading(bool lead);

    /** Reads the registry again if its contents have changed. A leader that does not answer is written out of it, and
        the next poll reports that; otherwise the observers are told of the leader. It first does what the lock held
        up before: this instance's registration, or a change of its lead. */
    void pollRegistry();

    /** Sends each connected follower that has proven itself the full state, made once for all of them, and drops those
        that have gone. */
    void broadcastToFollowers();

    void addObserver(Observer* observer) { observers.add(observer); }
    void removeObserver(Observer* observer) { observers.remove(observer); }
    void notifyLeaderChanged(int leaderPortToReport, bool force);

    /** The most followers, and connections that have yet to prove themselves, that it serves at once. */
    static constexpr size_t maxConnections = 32;

private:
    /** Accepts connections until the server goes. */
    void run() override;
    void accept(std::unique_ptr<juce::StreamingSocket> socket);
    void registerPort();
    void unregisterPort();

    /** What an edit of the registry leaves to do. */
    enum class Outcome
    {
        leaveAlone,
        write,

        /** Writes it, or deletes the file when no server is left in it. */
        writeOrDeleteWhenEmpty
    };

    enum class MissingFile
    {
        readsAsEmpty,
        leavesAlone
    };

    /** Runs `edit` on the registry under the lock. Nothing when the lock could not be had at once; otherwise true when
        what the edit asked for was done. */
    std::optional<bool> editRegistry(MissingFile missingFile, const std::function<Outcome(juce::ValueTree&)>& edit);

    void catchUpWithWhatTheLockHeldUp();

    SyncInstance& instance;
    Platform::UserLock registryLock;
    juce::StreamingSocket listener;
    int port = -1;
    int leaderPort = -1;
    bool leading = false;
    bool registrationPending = false;
    std::optional<bool> pendingLeading;

    /** What the registry held when it was last read. Its contents tell a change, as its time cannot within a second. */
    juce::MemoryBlock lastRegistryBytes;

    juce::ListenerList<Observer> observers;

    /** Appended to by the accept thread. Shared, so that a broadcast can send to a copy of the list without the lock,
        and whichever thread lets go of a connection last deletes it. */
    std::mutex incomingMutex;
    std::vector<std::shared_ptr<SyncConnection>> incoming;

    JUCE_DECLARE_NON_COPYABLE(SyncServer)
};
} // namespace Orvanta::Sync
