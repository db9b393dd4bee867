#pragma once

#include "support/TestProcessor.h"
#include "sync/Secret.h"
#include "sync/SyncManager.h"

#include <optional>

#include <thread>

namespace Orvanta::Testing
{
/** The sync manager of a processor, which in tests follows or leads without asking anybody. */
Sync::SyncManager& syncOf(TestProcessor& processor);

/** Makes the processor lead and waits until its own poll has seen that. */
[[nodiscard]] bool makeLeader(TestProcessor& processor);

/** Waits until the follower holds a connection and its main track plays what the leader's does. */
[[nodiscard]] bool waitUntilFollowing(TestProcessor& follower, TestProcessor& leader);

Core::Sequencer::Track& mainTrackOf(TestProcessor& processor);
PlayedNotes mainTrackNotes(TestProcessor& processor);

/** One message as the connection frames it: header number, payload length, payload. */
juce::MemoryBlock frame(const juce::MemoryBlock& payload);
juce::MemoryBlock payloadOfType(Sync::MessageType type);

/** A secret that is not this user's. */
Sync::Secret strangersSecret();

/** Does the follower's part of the handshake on a bare socket, waiting for the leader's answer. True once the leader
    has proven itself and the follower's proof is sent. */
[[nodiscard]] bool proveAsFollower(juce::StreamingSocket& socket, int leaderPort, const Sync::Secret& secret);

/** The next whole message, as long as it arrives within the time. */
std::optional<juce::MemoryBlock> readMessage(juce::StreamingSocket& socket, int timeoutMs);

/** True once the other end has closed the socket, within the time; what it still sends is read and thrown away. */
[[nodiscard]] bool waitUntilClosedByPeer(juce::StreamingSocket& socket, int timeoutMs);

/** How a peer of the tests meets the other end of a connection. */
enum class Proof
{
    /** The handshake with this user's secret, as an instance does. */
    usersSecret,

    /** The handshake with a secret of somebody else's. */
    strangersSecret,

    /** No handshake at all. */
    none,

    /** Without the secret, the follower's part of the handshake: the leader's own proof sent back as the follower's. */
    reflected
};

/** A peer that talks to a leader through a bare socket: it proves itself as asked, asks for the state once, whether
    or not the leader has proven itself, and keeps what arrives. Message thread. */
class RawFollower final
{
public:
    explicit RawFollower(int leaderPort, Proof proof = Proof::usersSecret);

    /** True once it has asked, having proven itself where it was to. */
    bool hasAsked() const { return asked; }

    /** Reads what has arrived so far, without waiting. */
    const std::vector<juce::MemoryBlock>& receive();

    bool isConnected() const { return socket.isConnected(); }

    /** The leader has closed the socket, as far as receive() has seen. */
    bool wasClosedByPeer() const { return closedByPeer; }

private:
    juce::StreamingSocket socket;
    bool asked = false;
    bool closedByPeer = false;
    juce::MemoryBlock unread;
    std::vector<juce::MemoryBlock> messages;
};

/** A stand-in for a leader that named itself in the registry, and answers every request for the state with the same
    bytes, framed or not, and then closes the socket. */
class FakeLeader final
{
public:
    /** `reply` goes out as it is: pass frame(...) for a whole message. */
    /** `proof` is how it meets a follower. */
    explicit FakeLeader(juce::MemoryBlock reply, Proof proof = Proof::usersSecret);
    ~FakeLeader();

    int getPort() const { return listener.getBoundPort(); }

    /** Writes this leader into the registry, as a leader would. */
    void registerAsLeader() const;

    int getNumRequestsAnswered() const { return answered; }

    /** Every connection it accepted, probes too. */
    int getNumConnections() const { return connections; }

private:
    void serve();

    bool meet(juce::StreamingSocket& peer);

    const juce::MemoryBlock reply;
    const Proof proof;
    juce::StreamingSocket listener;
    std::atomic<int> answered { 0 };
    std::atomic<int> connections { 0 };
    std::atomic<bool> quit { false };
    std::thread server;
};

/** What the processor hands its own sync manager. */
Sync::SyncInstance instanceOf(TestProcessor& processor);
} // namespace Orvanta::Testing
