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

    Callbacks arrive on the message thread, which alone may use it. Messages are written by a thread of the
    connection's own, so that a peer that stops reading cannot hold up the editor; of the messages it has not taken
    yet only the latest is sent, since each replaces the one before. */
class SyncConnection final : public juce::InterprocessConnection
{
public:
    class Retargeter;

    enum class Direction
    {
        incoming,
        outgoing
    };

    SyncConnection(SyncInstance& instance, Direction direction);

    /** Disconnects, waiting at most a second for the reader, without calling connectionLost(). */
    ~SyncConnection() override;

    bool isIncoming() const { return direction == Direction::incoming; }

    /** True once the connection has reached the message thread; an incoming one is not in use before. */
    bool hasStarted() const { return started; }

    /** While a received full state is being applied. */
    bool isApplying() const { return applying; }

    /** While messageReceived() runs. */
    bool isReceiving() const { return receiving; }

    juce::MemoryBlock createMessage(MessageType type) const;

    /** Does nothing without a socket. */
    void sendMessageOfType(MessageType type);

private:
    class Sender;

    void connectionMade() override;
    void connectionLost() override;
    void messageReceived(const juce::MemoryBlock& message) override;
    void applyFullState(const juce::MemoryBlock& message);

    SyncInstance& instance;
    const Direction direction;
    std::atomic<bool> started { false };
    bool applying = false;
    bool receiving = false;
    std::unique_ptr<Sender> sender;
    std::unique_ptr<Retargeter> retargeter;

    JUCE_DECLARE_NON_COPYABLE(SyncConnection)
};
} // namespace Orvanta::Sync
