/*
 * Carries framed messages over one socket with two threads of its own. The reader thread does the
 * handshake, writing its own side of it, and then reads; only after the handshake does the sender
 * thread start to write. The reader posts its events through the mailbox to the message thread,
 * where handshakeDone() comes first, then a messageReceived() for each message, then
 * connectionLost(). A follower asks for a full state and applies those it gets; a leader answers
 * such requests.
 */
#include "sync/SyncConnection.h"

#include "platform/Sockets.h"
#include "sync/FullState.h"
#include "sync/Handshake.h"
#include "sync/Retargeter.h"

#include <condition_variable>
#include <mutex>
#include <optional>

namespace Orvanta::Sync
{
namespace
{
constexpr auto typeSize = sizeof(std::int32_t);
constexpr size_t headerSize = 8;

/** How often a waiting thread looks whether it should end. */
constexpr int wakeIntervalMs = 100;

/** The least a payload's buffer grows by, so that a large one takes few steps. */
constexpr size_t growthStep = 64 * 1024;

// Header and payload go out in one buffer: a challenge message of 36 bytes takes 8 + 36 = 44 on
// the wire. The socket has one writer at a time, the reader during the handshake and the sender
// after it.
bool writeMessage(int socketHandle, const juce::MemoryBlock& payload)
{
    juce::MemoryOutputStream framed(headerSize + payload.getSize());
    framed.writeInt(static_cast<int>(messageHeader));
    framed.writeInt(static_cast<int>(payload.getSize()));
    framed << payload;
    return Platform::sendAll(socketHandle, framed.getData(), framed.getDataSize());
}
} // namespace

/** What the reader posts to the message thread goes through this, so that it is dropped once the connection is gone.
    Recursive, as a callback may end in deleting the connection. */
struct SyncConnection::Mailbox
{
    explicit Mailbox(SyncConnection& connection) : owner(&connection) {}

    static void post(const std::shared_ptr<Mailbox>& mailbox, std::function<void(SyncConnection&)> call)
    {
        juce::MessageManager::callAsync(
            [mailbox, call = std::move(call)]
            {
                // Held for the whole call, so that close() on another thread waits until a running
                // callback has ended. The captured pointer keeps the mutex alive even if the call
                // deletes the connection.
                const std::scoped_lock lock(mailbox->mutex);

                if (mailbox->owner != nullptr)
                    call(*mailbox->owner);
            });
    }

    void close()
    {
        const std::scoped_lock lock(mutex);
        owner = nullptr;
    }

    std::recursive_mutex mutex;
    SyncConnection* owner;
};

/** Writes the connection's messages, so that a full socket blocks only this thread. It runs only once the handshake
    is done. */
class SyncConnection::Sender final : private juce::Thread
{
public:
    explicit Sender(int socketHandleToWrite) : Thread("Live Sync Sender"), socketHandle(socketHandleToWrite) {}

    ~Sender() override { stop(); }

    void begin() { startThread(); }

    /** The socket must have been shut down first, or a write in progress would be waited for. */
    void stop()
    {
        {
            // Set under the lock, or the sender could test the flag, miss the change and then
            // sleep through the notification.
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

            if (quit)
                return;

            // There is one slot, not a queue: if B and C arrive while A is being written, C
            // replaces B and B is never sent.
            next = std::move(message);
        }

        wakeUp.notify_one();
    }

private:
    void run() override
    {
        Platform::ignoreBrokenPipesOnThisThread();

        while (auto message = takeNext())
            if (!writeMessage(socketHandle, *message))
                return;
    }

    std::optional<juce::MemoryBlock> takeNext()
    {
        std::unique_lock lock(mutex);
        wakeUp.wait(lock, [this] { return quit || next.has_value(); });

        if (quit)
            return std::nullopt;

        // A plain move would leave the optional engaged, and the emptied message would be taken
        // again.
        return std::exchange(next, std::nullopt);
    }

    const int socketHandle;
    std::mutex mutex;
    std::condition_variable wakeUp;
    std::optional<juce::MemoryBlock> next;
    bool quit = false;
};

/** Shakes hands, then reads messages and posts each to the message thread, until the socket closes; then it closes
    the socket and ends, and the sender with it. */
class SyncConnection::Reader final : public juce::Thread
{
public:
    Reader(SyncConnection& connectionToRead, int portOfLeader)
        : Thread("JUCE IPC"),
          connection(connectionToRead),
          socketHandle(connectionToRead.socket->getRawSocketHandle()),
          leaderPort(portOfLeader),
          mailbox(connectionToRead.mailbox)
    {
    }

private:
    using Deadline = std::optional<juce::int64>;

    void run() override
    {
        Platform::ignoreBrokenPipesOnThisThread();

        if (shakeHands())
        {
            connection.sender->begin();
            Mailbox::post(mailbox, [](SyncConnection& owner) { owner.handshakeDone(); });
            readUntilClosed();
            Mailbox::post(mailbox, [](SyncConnection& owner) { owner.connectionLost(); });
        }
        else if (!threadShouldExit())
        {
            // A missing secret, a bad proof, a timeout and a peer that hangs up all count as
            // refused; being told to stop does not.
            connection.refused = true;
        }

        // The order matters: the shutdown frees a sender stuck in a write, stop() then waits for
        // that thread to end, and the socket is closed once neither thread uses its handle.
        // `ended` comes last, as the reader does not touch the connection after it.
        connection.open = false;
        Platform::shutDown(socketHandle);
        connection.sender->stop();
        connection.socket->close();
        connection.ended = true;
    }

    bool shakeHands()
    {
        // Comes before the handshake also because it initialises libsodium, which the challenge
        // and the proofs rely on.
        const auto secret = Secret::ofThisUser();

        if (!secret)
            return false;

        const auto side = connection.isIncoming() ? Handshake::Side::leader : Handshake::Side::follower;
        Handshake handshake(side, *secret, leaderPort);
        // One deadline for the whole exchange, not for each message. It starts once the secret is
        // at hand, since getting that may itself wait for a lock.
        const Deadline deadline = juce::Time::currentTimeMillis() + handshakeTimeoutMs;

        if (side == Handshake::Side::follower && !writeMessage(socketHandle, handshake.open()))
            return false;

        while (const auto message = readMessage(Handshake::maxMessageSize, deadline))
        {
            const auto step = handshake.receive(*message);

            // The reply goes out before `done` is looked at, as the follower's last step carries
            // both.
            if (step.failed || (step.reply && !writeMessage(socketHandle, *step.reply)))
                return false;

            if (step.done)
                return true;
        }

        return false;
    }

    void readUntilClosed()
    {
        // Without a deadline, an idle connection stays open. The shared pointer lets the
        // std::function be copied without copying a payload of up to 64 MB.
        while (auto message = readMessage(maxPayloadSize, std::nullopt))
            Mailbox::post(mailbox, [received = std::make_shared<juce::MemoryBlock>(std::move(*message))](
                                       SyncConnection& owner) { owner.messageReceived(*received); });
    }

    /** Nothing when the socket closes or fails, the header is wrong, the payload is larger than `limit`, or the
        deadline passes first. */
    std::optional<juce::MemoryBlock> readMessage(size_t limit, Deadline deadline)
    {
        std::array<char, headerSize> header {};

        if (!readExactly(header.data(), headerSize, deadline)
            || juce::ByteOrder::littleEndianInt(header.data()) != messageHeader)
            return std::nullopt;

        const size_t length = juce::ByteOrder::littleEndianInt(header.data() + typeSize);

        if (length > limit)
            return std::nullopt;

        // Grows with what has arrived, never by what the header claims.
        juce::MemoryBlock payload;

        // For a length of 200,000 the buffer grows to 65,536, then 131,072, then 200,000, each
        // part being filled before the next step. setSize() keeps the bytes already read. A length
        // of 0 skips the loop and gives an empty payload.
        for (size_t filled = 0; filled < length; filled = payload.getSize())
        {
            payload.setSize(std::min(length, std::max(filled * 2, growthStep)));

            if (!readExactly(static_cast<char*>(payload.getData()) + filled, payload.getSize() - filled, deadline))
                return std::nullopt;
        }

        return payload;
    }

    bool readExactly(char* destination, size_t size, Deadline deadline)
    {
        for (size_t filled = 0; filled < size;)
        {
            const auto numRead = readSome(destination + filled, size - filled, deadline);

            if (numRead <= 0)
                return false;

            filled += static_cast<size_t>(numRead);
        }

        return true;
    }

    /** Waits in short steps, so that it sees in time when it should end. */
    long readSome(char* destination, size_t maxBytes, Deadline deadline)
    {
        while (!threadShouldExit())
        {
            auto waitMs = wakeIntervalMs;

            if (deadline)
            {
                const auto left = *deadline - juce::Time::currentTimeMillis();

                if (left <= 0)
                    return -1;

                // With 30 ms left it waits 30, not 100, so that the deadline is not overrun by a
                // whole step.
                waitMs = static_cast<int>(std::min<juce::int64>(left, waitMs));
            }

            switch (Platform::waitUntilReadable(socketHandle, waitMs))
            {
                case Platform::Readiness::ready:
                    return Platform::receiveSome(socketHandle, destination, maxBytes);
                case Platform::Readiness::timedOut:
                    break;
                case Platform::Readiness::failed:
                    return -1;
            }
        }

        return -1;
    }

    SyncConnection& connection;
    const int socketHandle;
    const int leaderPort;
    const std::shared_ptr<Mailbox> mailbox;
};

SyncConnection::SyncConnection(SyncInstance& instanceToSync, Direction directionToUse)
    : instance(instanceToSync), direction(directionToUse), mailbox(std::make_shared<Mailbox>(*this))
{
}

SyncConnection::SyncConnection(SyncInstance& instanceToSync, std::unique_ptr<juce::StreamingSocket> accepted,
                               int serverPort)
    : SyncConnection(instanceToSync, Direction::incoming)
{
    socket = std::move(accepted);
    start(serverPort);
}

SyncConnection::~SyncConnection()
{
    // Comes first, so that no posted callback enters a connection that is being taken apart. The
    // reader posts to the message thread but never waits for it, so the message thread can wait
    // for the reader here. The sender goes after the reader, whose run() uses it until near its
    // end.
    mailbox->close();

    // It ends within one of its waits, and shuts the socket down, which ends a write of the sender's.
    if (reader != nullptr)
        reader->stopThread(-1);

    sender.reset();
    retargeter.reset();
}

void SyncConnection::beginClosing()
{
    if (reader != nullptr)
        reader->signalThreadShouldExit();
}

bool SyncConnection::connectToSocket(const juce::String& host, int port, int timeoutMs)
{
    jassert(!isIncoming() && socket == nullptr);
    auto connecting = std::make_unique<juce::StreamingSocket>();

    if (!connecting->connect(host, port, timeoutMs))
        return false;

    // Taken over only on success, so that a failed attempt leaves `socket` empty for another try.
    socket = std::move(connecting);
    start(port);
    return true;
}

void SyncConnection::start(int leaderPort)
{
    // Set before the reader starts, which clears it when it ends. The sender too must exist by
    // then, as the reader starts and stops it.
    open = true;
    sender = std::make_unique<Sender>(socket->getRawSocketHandle());
    reader = std::make_unique<Reader>(*this, leaderPort);
    reader->startThread();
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
    if (canSend())
        sender->send(createMessage(type));
}

void SyncConnection::sendMessage(const juce::MemoryBlock& message)
{
    if (canSend())
        sender->send(message);
}

void SyncConnection::handshakeDone()
{
    trusted = true;

    if (!isIncoming())
    {
        // Made before the request goes out, so that it is there when the full state comes.
        retargeter = std::make_unique<Retargeter>(instance.mainArrangement);
        sendMessageOfType(MessageType::stateRequest);
    }
}

void SyncConnection::connectionLost()
{
    lost = true;
    // The uid tables hold for one connection; without them applyFullState() drops any state.
    retargeter.reset();
}

void SyncConnection::messageReceived(const juce::MemoryBlock& message)
{
    if (message.getSize() < typeSize)
        return;

    const juce::ScopedValueSetter<bool> whileReceiving(receiving, true);
    const auto type = static_cast<MessageType>(juce::ByteOrder::littleEndianInt(message.getData()));

    // Each side accepts one type, by its role; anything else is dropped without an answer.
    if (type == MessageType::stateRequest && isIncoming())
        sendMessageOfType(MessageType::fullState);
    else if (type == MessageType::fullState && !isIncoming())
    {
        answered = true;
        applyFullState(message);
    }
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
