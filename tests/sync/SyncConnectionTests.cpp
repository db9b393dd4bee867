#include "SyncTestKit.h"

#include "platform/Sockets.h"
#include "sync/FullState.h"

#include <gmock/gmock.h>

#if JUCE_LINUX
namespace Orvanta::Sync
{
namespace
{
using namespace Testing;

constexpr juce::int64 megabyte = 1024 * 1024;

/** One field of /proc/self/status, in bytes. */
juce::int64 statusField(const char* name)
{
    for (const auto& line : juce::StringArray::fromLines(juce::File("/proc/self/status").loadFileAsString()))
        if (line.startsWith(name))
            return line.fromFirstOccurrenceOf(":", false, false).trim().getLargeIntValue() * 1024;

    return 0;
}

struct Footprint
{
    static Footprint now()
    {
        const auto count = [](const char* folder)
        { return juce::File(folder).getNumberOfChildFiles(juce::File::findFilesAndDirectories); };

        return { .addressSpace = statusField("VmSize"),
                 .resident = statusField("VmRSS"),
                 .threads = count("/proc/self/task"),
                 .openFiles = count("/proc/self/fd") };
    }

    juce::int64 addressSpace, resident;
    int threads, openFiles;
};

/** A leader with chords of its own, and a follower that shows them. */
struct LeaderAndFollower
{
    LeaderAndFollower()
    {
        leader.addChords({ cMajor, gMajor });
        following = makeLeader(leader) && waitUntilFollowing(follower, leader);
    }

    /** The leader changes its chords, and the follower shows the change. */
    [[nodiscard]] bool followerStillFollows()
    {
        leader.addChords({ aMinor });
        return waitUntilFollowing(follower, leader);
    }

    int port() { return syncOf(leader).getPort(); }

    TestProcessor leader, follower;
    bool following = false;
};

std::unique_ptr<juce::StreamingSocket> connectTo(int port)
{
    auto socket = std::make_unique<juce::StreamingSocket>();
    return socket->connect(localHost, port, 1000) ? std::move(socket) : nullptr;
}

juce::MemoryBlock headerClaiming(std::uint32_t length)
{
    juce::MemoryOutputStream out;
    out.writeInt(static_cast<int>(messageHeader));
    out.writeInt(static_cast<int>(length));
    return out.getMemoryBlock();
}

TEST(LiveSyncConnections, AHeaderBeyondTheBoundClosesTheConnectionBeforeItTakesMemory)
{
    Platform::ignoreBrokenPipesOnThisThread();
    LeaderAndFollower sync;
    ASSERT_TRUE(sync.following);

    const auto secret = Secret::ofThisUser();
    ASSERT_TRUE(secret);
    const auto header = headerClaiming(0x7fffffff);

    // Whether or not the peer has proven itself first: the bounds differ, and both are far below the claim.
    for (const auto proven : { true, false })
    {
        SCOPED_TRACE(proven ? "proven" : "not proven");
        const auto before = Footprint::now();

        const auto silent = connectTo(sync.port());
        const auto slow = connectTo(sync.port());
        ASSERT_TRUE(silent != nullptr && slow != nullptr);

        if (proven)
        {
            ASSERT_TRUE(proveAsFollower(*silent, sync.port(), *secret));
            ASSERT_TRUE(proveAsFollower(*slow, sync.port(), *secret));
        }

        ASSERT_TRUE(Platform::sendAll(silent->getRawSocketHandle(), header.getData(), header.getSize()));
        ASSERT_TRUE(Platform::sendAll(slow->getRawSocketHandle(), header.getData(), header.getSize()));

        // The slow one goes on a megabyte at a time, for as long as the leader takes it.
        const juce::MemoryBlock chunk(megabyte, true);
        juce::int64 sent = 0;

        for (; sent < 300 * megabyte; sent += megabyte)
        {
            if (!Platform::sendAll(slow->getRawSocketHandle(), chunk.getData(), chunk.getSize()))
                break;

            juce::Thread::sleep(2);
        }

        EXPECT_LT(sent, 100 * megabyte);
        EXPECT_TRUE(waitUntilClosedByPeer(*silent, 10000));
        EXPECT_TRUE(waitUntilClosedByPeer(*slow, 10000));

        // New threads reserve room for their heaps, which is why the address space may grow more than the memory.
        const auto after = Footprint::now();
        EXPECT_LT(after.resident - before.resident, 100 * megabyte);
        EXPECT_LT(after.addressSpace - before.addressSpace, 1024 * megabyte);
        EXPECT_TRUE(sync.followerStillFollows());
    }
}

TEST(LiveSyncConnections, ConnectionsThatEndOrSayNothingLeaveNoThreadsOrFilesBehind)
{
    LeaderAndFollower sync;
    ASSERT_TRUE(sync.following);
    pumpPendingMessages();
    const auto before = Footprint::now();

    const auto secret = Secret::ofThisUser();
    ASSERT_TRUE(secret);

    // Every tenth proves itself first, so that its reader has no time limit left to end it.
    for (int round = 0; round < 500; ++round)
    {
        const auto socket = connectTo(sync.port());
        ASSERT_TRUE(socket != nullptr);

        if (round % 10 == 0)
            ASSERT_TRUE(proveAsFollower(*socket, sync.port(), *secret));

        if (round == 250)
            ASSERT_TRUE(sync.followerStillFollows());
    }

    std::vector<std::unique_ptr<juce::StreamingSocket>> silent;

    for (int peer = 0; peer < 100; ++peer)
        silent.push_back(connectTo(sync.port()));

    ASSERT_THAT(silent, testing::Each(testing::NotNull()));
    ASSERT_TRUE(sync.followerStillFollows());

    // Those beyond the limit are closed as they come, the others once they have said nothing for long enough.
    size_t numClosed = 0;

    for (const auto& socket : silent)
        numClosed += waitUntilClosedByPeer(*socket, 10) ? 1 : 0;

    EXPECT_GE(numClosed, silent.size() - SyncServer::maxConnections);

    for (const auto& socket : silent)
        EXPECT_TRUE(waitUntilClosedByPeer(*socket, 4 * SyncConnection::handshakeTimeoutMs));

    silent.clear();

    const auto cleared = [&]
    {
        const auto now = Footprint::now();
        return now.threads <= before.threads && now.openFiles <= before.openFiles;
    };

    EXPECT_TRUE(pumpUntil(cleared, std::chrono::seconds(5)))
        << Footprint::now().threads << " threads, " << Footprint::now().openFiles << " open files";
    EXPECT_TRUE(sync.followerStillFollows());
}
} // namespace
} // namespace Orvanta::Sync
#endif
