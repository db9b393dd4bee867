#include "sync/SyncConnection.h"

#include "platform/Sockets.h"
#include "sync/FullState.h"
#include "sync/Retargeter.h"

#include <condition_variable>
#include <mutex>
#include <optional>

namespace Orvanta::Sync
{
namespace
{
constexpr int disconnectTimeoutMs = 1000;
constexpr auto typeSize = sizeof(std::int32_t);
} // namespace

/** Writes the connection's messages, so that a full socket blocks only this thread. */
class SyncConnection::Sender final : private juce::Thread
{
public:
    explicit Sender(SyncConnection& connectionToWriteTo) : Thread("Live Sync Sender"), connection(connectionToWriteTo)
    {
        startThread();
    }

    /** The connection must have closed its socket first, or a write in progress would be waited for. */
    ~Sender() override
    {
        {
            const std::scoped_lock lock(mutex);
            quit = true;
        }

        wakeUp.notify_one();
        stopThread(-1);
    }

    void send(juce::MemoryBlock message)
    {
        {
            const std::scoped_lock lock(mutex);
            next = std::move(message);
        }

        wakeUp.notify_one();
    }

private:
    void run() override
    {
        Platform::ignoreBrokenPipesOnThisThread();

        while (auto message = takeNext())
            connection.sendMessage(*message);
    }

    std::optional<juce::MemoryBlock> takeNext()
    {
        std::unique_lock lock(mutex);
        wakeUp.wait(lock, [this] { return quit || next.has_value(); });

        if (quit)
            return std::nullopt;

        return std::exchange(next, std::nullopt);
    }

    SyncConnection& connection;
    std::mutex mutex;
    std::condition_variable wakeUp;
    std::optional<juce::MemoryBlock> next;
    bool quit = false;
};

SyncConnection::SyncConnection(SyncInstance& instanceToSync, Direction directionToUse)
    : InterprocessConnection(true, messageHeader),
      instance(instanceToSync),
      direction(directionToUse),
      sender(std::make_unique<Sender>(*this))
{
}

SyncConnection::~SyncConnection()
{
    disconnect(disconnectTimeoutMs, Notify::no);
    sender.reset();
    retargeter.reset();
}

juce::MemoryBlock SyncConnection::createMessage(MessageType type) const
{
    if (type == MessageType::fullState)
        return FullState::createMessage(instance.mainArrangement(), instance.browse);

    juce::MemoryOutputStream out;
    out.writeInt(static_cast<int>(type));
    return out.getMemoryBlock();
}

void SyncConnection::sendMessageOfType(MessageType type)
{
    if (isConnected())
        sender->send(createMessage(type));
}

void SyncConnection::connectionMade()
{
    started = true;

    if (!isIncoming())
        retargeter = std::make_unique<Retargeter>(instance.mainArrangement);
}

void SyncConnection::connectionLost()
{
    retargeter.reset();
}

void SyncConnection::messageReceived(const juce::MemoryBlock& message)
{
    if (message.getSize() < typeSize)
        return;

    const juce::ScopedValueSetter<bool> whileReceiving(receiving, true);
    const auto type = static_cast<MessageType>(juce::ByteOrder::littleEndianInt(message.getData()));

    if (type == MessageType::stateRequest && isIncoming())
        sendMessageOfType(MessageType::fullState);
    else if (type == MessageType::fullState && !isIncoming())
        applyFullState(message);
}

void SyncConnection::applyFullState(const juce::MemoryBlock& message)
{
    auto* arrangement = instance.mainArrangement();
    const auto state = FullState::read(message);

    if (arrangement == nullptr || !state || retargeter == nullptr)
        return;

    const juce::ScopedValueSetter<bool> whileApplying(applying, true);
    state->applyTo(*arrangement, *retargeter, instance.browse);
}
} // namespace Orvanta::Sync
