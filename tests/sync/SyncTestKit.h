#pragma once

#include "support/TestProcessor.h"
#include "sync/SyncManager.h"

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

/** A peer that talks to a leader through a bare socket: it asks for the state once and keeps what arrives. Message
    thread. */
class RawFollower final
{
public:
    explicit RawFollower(int leaderPort);

    /** Reads what has arrived so far, without waiting. */
    const std::vector<juce::MemoryBlock>& receive();

    bool isConnected() const { return socket.isConnected(); }

private:
    juce::StreamingSocket socket;
    juce::MemoryBlock unread;
    std::vector<juce::MemoryBlock> messages;
};

/** A stand-in for a leader that named itself in the registry, and answers every request for the state with the same
    bytes, framed or not, and then closes the socket. */
class FakeLeader final
{
public:
    /** `reply` goes out as it is: pass frame(...) for a whole message. */
    explicit FakeLeader(juce::MemoryBlock reply);
    ~FakeLeader();

    int getPort() const { return listener.getBoundPort(); }

    /** Writes this leader into the registry, as a leader would. */
    void registerAsLeader() const;

    int getNumRequestsAnswered() const { return answered; }

private:
    void serve();

    const juce::MemoryBlock reply;
    juce::StreamingSocket listener;
    std::atomic<int> answered { 0 };
    std::atomic<bool> quit { false };
    std::thread server;
};

/** What the processor hands its own sync manager. */
Sync::SyncInstance instanceOf(TestProcessor& processor);
} // namespace Orvanta::Testing
