#include "SyncTestKit.h"

#include "sync/Registry.h"

namespace Orvanta::Testing
{
namespace
{
constexpr int headerSize = 8;
constexpr int waitMs = 100;
} // namespace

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

RawFollower::RawFollower(int leaderPort)
{
    if (socket.connect(Sync::localHost, leaderPort, 1000))
    {
        const auto request = frame(payloadOfType(Sync::MessageType::stateRequest));
        socket.write(request.getData(), static_cast<int>(request.getSize()));
    }
}

const std::vector<juce::MemoryBlock>& RawFollower::receive()
{
    char buffer[65536];

    while (socket.isConnected() && socket.waitUntilReady(true, 0) == 1)
    {
        const auto numRead = socket.read(buffer, sizeof(buffer), false);

        if (numRead <= 0)
            break;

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

FakeLeader::FakeLeader(juce::MemoryBlock replyToSend) : reply(std::move(replyToSend))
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

        // A probe closes without a word.
        char request[headerSize + 4];

        if (peer->waitUntilReady(true, 10 * waitMs) != 1
            || peer->read(request, sizeof(request), true) != sizeof(request))
            continue;

        peer->write(reply.getData(), static_cast<int>(reply.getSize()));
        ++answered;
    }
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
