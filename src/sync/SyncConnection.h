#pragma once

#include "sync/MessageType.h"
#include "sync/SyncInstance.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace Orvanta::Sync
{
/** One socket between a leader and a follower. The leader's server makes an incoming one for every follower that
    connects; a follower opens an outgoing one to its leader.

    A connection counts only once both ends have shown that they belong to the same user (Handshake.h); until then it
    hands nothing to the instance and sends nothing of it, and one that has not shown it within a few seconds, or
    fails to, is closed. A message may not be larger than maxPayloadSize, and takes memory only as its bytes arrive.
    Once the socket closes, from either end, the connection's threads end and its socket is released at once, though
    the object stays until its owner deletes it.

    A thread of the connection's own reads; callbacks arrive on the message thread, which alone may use the rest.
    Messages are written by a second thread, so that a peer that stops reading cannot hold up the editor; of the
    messages it has not taken yet only the latest is sent, since each replaces the one before. */
class SyncConnection final
{
public:
    class Retargeter;

    enum class Direction
    {
        incoming,
        outgoing
    };

    /** An outgoing connection, which connectToSocket() opens. */
    SyncConnection(SyncInstance& instance, Direction direction);

    /** An incoming connection on a socket that the server with this port has accepted. Any thread. */
    SyncConnection(SyncInstance& instance, std::unique_ptr<juce::StreamingSocket> accepted, int serverPort);

    /** Closes the socket, waiting at most a second for the threads to end. Any thread, when it is incoming. */
    ~SyncConnection();

    /** Tells its threads to end, without waiting for them, so that the destructor of many connections waits for all of
        them at once rather than for one after another. Any thread. */
    void beginClosing();

    /** Connects to a leader's port and starts the handshake. */
    bool connectToSocket(const juce::String& host, int port, int timeoutMs);

    bool isIncoming() const { return direction == Direction::incoming; }

    /** From the connect until the socket closes. Any thread. */
    bool isConnected() const { return open; }

    /** The other end did not prove that it belongs to this user. Any thread. */
    bool wasRefused() const { return refused; }

    /** The socket is closed and no thread of the connection runs any more. Any thread. */
    bool hasEnded() const { return ended; }

    /** An outgoing connection was lost before its leader sent it a full state: told once every message that came before
        the end has been handled. */
    bool wasLostUnanswered() const { return lost && !answered; }

    /** While a received full state is being applied. */
    bool isApplying() const { return applying; }

    /** While messageReceived() runs. */
    bool isReceiving() const { return receiving; }

    juce::MemoryBlock createMessage(MessageType type) const;

    /** Does nothing before the handshake is done, or once the socket has closed. */
    void sendMessageOfType(MessageType type);

    /** A message made already, on the same terms. */
    void sendMessage(const juce::MemoryBlock& message);

    /** Both ends have proven themselves, the message thread has heard of it, and the socket is open: a message sent now
        would be sent. */
    bool canSend() const { return trusted && isConnected(); }

    /** How long the other end has to prove itself. */
    static constexpr int handshakeTimeoutMs = 3000;

private:
    class Reader;
    class Sender;
    struct Mailbox;

    void start(int leaderPort);
    void handshakeDone();
    void connectionLost();
    void messageReceived(const juce::MemoryBlock& message);
    void applyFullState(const juce::MemoryBlock& message);

    SyncInstance& instance;
    const Direction direction;
    std::unique_ptr<juce::StreamingSocket> socket;
    std::shared_ptr<Mailbox> mailbox;
    std::atomic<bool> open { false }, refused { false }, ended { false };
    bool trusted = false;
    bool answered = false;
    bool lost = false;
    bool applying = false;
    bool receiving = false;
    std::unique_ptr<Sender> sender;
    std::unique_ptr<Reader> reader;
    std::unique_ptr<Retargeter> retargeter;

    JUCE_DECLARE_NON_COPYABLE(SyncConnection)
};
} // namespace Orvanta::Sync
