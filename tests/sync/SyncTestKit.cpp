#include "SyncTestKit.h"

#include "sync/Handshake.h"
#include "sync/Registry.h"

namespace Orvanta::Testing
{
namespace
{
constexpr int headerSize = 8;
constexpr int waitMs = 100;
constexpr int handshakeWaitMs = 5000;

bool write(juce::StreamingSocket& socket, const juce::MemoryBlock& bytes)
{
    return socket.write(bytes.getData(), static_cast<int>(bytes.getSize())) == static_cast<int>(bytes.getSize());
}

bool readExactly(juce::StreamingSocket& socket, void* destination, int size, juce::int64 deadline)
{
    for (int filled = 0; filled < size;)
    {
        const auto left = deadline - juce::Time::currentTimeMillis();

        if (left <= 0 || socket.waitUntilReady(true, static_cast<int>(left)) != 1)
            return false;

        const auto numRead = socket.read(static_cast<char*>(destination) + filled, size - filled, false);

        if (numRead <= 0)
            return false;

        filled += numRead;
    }

    return true;
}

/** The leader's part of the handshake. */
bool proveAsLeader(juce::StreamingSocket& socket, int ownPort, const Sync::Secret& secret)
{
    Sync::Handshake handshake(Sync::Handshake::Side::leader, secret, ownPort);

    while (const auto message = readMessage(socket, handshakeWaitMs))
    {
        const auto step = handshake.receive(*message);

        if (step.failed || (step.reply && !write(socket, frame(*step.reply))))
            return false;

        if (step.done)
            return true;
    }

    return false;
}
} // namespace

Sync::Secret strangersSecret()
{
    std::array<unsigned char, Sync::Secret::size> bytes {};
    juce::Random(99).fillBitsRandomly(bytes.data(), bytes.size());
    return Sync::Secret(bytes);
}

bool proveAsFollower(juce::StreamingSocket& socket, int leaderPort, const Sync::Secret& secret)
{
    Sync::Handshake handshake(Sync::Handshake::Side::follower, secret, leaderPort);

    if (!write(socket, frame(handshake.open())))
        return false;

    const auto answer = readMessage(socket, handshakeWaitMs);

    if (!answer)
        return false;

    const auto step = handshake.receive(*answer);
    return !step.failed && step.done && step.reply && write(socket, frame(*step.reply));
}

std::optional<juce::MemoryBlock> readMessage(juce::StreamingSocket& socket, int timeoutMs)
{
    const auto deadline = juce::Time::currentTimeMillis() + timeoutMs;
    std::array<char, headerSize> header {};

    if (!readExactly(socket, header.data(), headerSize, deadline))
        return std::nullopt;

    juce::MemoryBlock payload(juce::ByteOrder::littleEndianInt(header.data() + 4));

    if (!readExactly(socket, payload.getData(), static_cast<int>(payload.getSize()), deadline))
        return std::nullopt;

    return payload;
}

bool waitUntilClosedByPeer(juce::StreamingSocket& socket, int timeoutMs)
{
    const auto deadline = juce::Time::currentTimeMillis() + timeoutMs;
    char buffer[4096];

    for (auto left = timeoutMs; left > 0; left = static_cast<int>(deadline - juce::Time::currentTimeMillis()))
    {
        const auto ready = socket.waitUntilReady(true, left);

        if (ready < 0)
            return true;

        if (ready == 1 && socket.read(buffer, sizeof(buffer), false) <= 0)
            return true;
    }

    return false;
}

Sync::SyncManager& syncOf(TestProcessor& processor)
{
    auto& sync = processor->getSyncManager();
    sync.askWhetherToStayDetached = [](auto answer) { answer(Sync::SyncManager::Answer::stayDetached); };
    return sync;
}

bool makeLeader(TestProcessor& processor)
{
    auto& sync = syncOf(processor);
    sync.setLeading(true);
    return pumpUntil([&] { return sync.isLeader(); });
}

bool waitUntilFollowing(TestProcessor& follower, TestProcessor& leader)
{
    return pumpUntil([&]
                     { return syncOf(follower).isFollowing() && mainTrackNotes(follower) == mainTrackNotes(leader); });
}

Core::Sequencer::Track& mainTrackOf(TestProcessor& processor)
{
    return *processor->getMainArrangement()->getMasterTrack();
}

PlayedNotes mainTrackNotes(TestProcessor& processor)
{
    return render(mainTrackOf(processor));
}

juce::MemoryBlock frame(const juce::MemoryBlock& payload)
{
    juce::MemoryOutputStream out;
    out.writeInt(static_cast<int>(Sync::messageHeader));
    out.writeInt(static_cast<int>(payload.getSize()));
    out << payload;
    return out.getMemoryBlock();
}

juce::MemoryBlock payloadOfType(Sync::MessageType type)
{
    juce::MemoryOutputStream out;
    out.writeInt(static_cast<int>(type));
    return out.getMemoryBlock();
}

RawFollower::RawFollower(int leaderPort, Proof proof)
{
    if (!socket.connect(Sync::localHost, leaderPort, 1000))
        return;

    if (proof == Proof::reflected)
    {
        Sync::Handshake ownChallenge(Sync::Handshake::Side::follower, strangersSecret(), leaderPort);
        const auto answer =
            write(socket, frame(ownChallenge.open())) ? readMessage(socket, handshakeWaitMs) : std::nullopt;

        if (!answer || answer->getSize() < 4 + Sync::Handshake::challengeSize)
            return;

        juce::MemoryOutputStream reflection;
        reflection.writeInt(static_cast<int>(Sync::MessageType::followerProof));
        reflection.write(static_cast<const char*>(answer->getData()) + 4 + Sync::Handshake::challengeSize,
                         answer->getSize() - 4 - Sync::Handshake::challengeSize);

        if (!write(socket, frame(reflection.getMemoryBlock())))
            return;
    }
    else if (proof != Proof::none)
    {
        const auto secret = proof == Proof::usersSecret ? Sync::Secret::ofThisUser() : strangersSecret();

        if (!secret || (!proveAsFollower(socket, leaderPort, *secret) && proof == Proof::usersSecret))
            return;
    }

    asked = write(socket, frame(payloadOfType(Sync::MessageType::stateRequest)));
}

const std::vector<juce::MemoryBlock>& RawFollower::receive()
{
    char buffer[65536];

    while (socket.isConnected() && !closedByPeer)
    {
        const auto ready = socket.waitUntilReady(true, 0);

        if (ready == 0)
            break;

        const auto numRead = ready < 0 ? -1 : socket.read(buffer, sizeof(buffer), false);

        if (numRead <= 0)
        {
            closedByPeer = true;
            break;
        }

        unread.append(buffer, static_cast<size_t>(numRead));
    }

    while (unread.getSize() >= headerSize)
    {
        const auto length = juce::ByteOrder::littleEndianInt(static_cast<const char*>(unread.getData()) + 4);

        if (unread.getSize() < headerSize + length)
            break;

        messages.emplace_back(static_cast<const char*>(unread.getData()) + headerSize, length);
        unread.removeSection(0, headerSize + length);
    }

    return messages;
}

FakeLeader::FakeLeader(juce::MemoryBlock replyToSend, Proof proofToGive)
    : reply(std::move(replyToSend)), proof(proofToGive)
{
    listener.createListener(0, Sync::localHost);
    server = std::thread([this] { serve(); });
}

FakeLeader::~FakeLeader()
{
    quit = true;
    listener.close();
    server.join();
}

void FakeLeader::registerAsLeader() const
{
    auto registry = Sync::Registry::read();
    Sync::Registry::setLeaderPort(registry, getPort());
    Sync::Registry::write(registry);
}

void FakeLeader::serve()
{
    while (!quit)
    {
        const std::unique_ptr<juce::StreamingSocket> peer(listener.waitForNextConnection());

        if (peer == nullptr || quit)
            continue;

        ++connections;

        if (meet(*peer))
        {
            peer->write(reply.getData(), static_cast<int>(reply.getSize()));
            ++answered;
        }
    }
}

bool FakeLeader::meet(juce::StreamingSocket& peer)
{
    if (proof == Proof::none)
        return true;

    const auto secret = proof == Proof::usersSecret ? Sync::Secret::ofThisUser() : strangersSecret();

    // A probe closes without a word.
    return secret && proveAsLeader(peer, getPort(), *secret) && readMessage(peer, 10 * waitMs).has_value();
}

Sync::SyncInstance instanceOf(TestProcessor& processor)
{
    return { .project = processor->getProject(),
             .mainArrangement = [&processor] { return processor->getMainArrangement(); },
             .browse = processor->getBrowse(),
             .parameters = processor->getParameterManager(),
             .showPrompt = [](auto, auto answer) { answer(0); },
             .showNotice = [](const auto&, const auto&) {} };
}
} // namespace Orvanta::Testing
