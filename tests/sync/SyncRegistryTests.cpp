#include "SyncTestKit.h"

#include "support/HeldUserLock.h"
#include "sync/Registry.h"

#include <gmock/gmock.h>

namespace Orvanta::Sync
{
namespace
{
using namespace Testing;
using testing::ElementsAre;

std::vector<int> registeredPorts()
{
    std::vector<int> ports;

    for (const auto server : Registry::read())
        ports.push_back(server["serverPort"].toString().getIntValue());

    return ports;
}

int registeredLeader()
{
    return Registry::getLeaderPort(Registry::read());
}

TEST(LiveSyncRegistry, ListsEveryInstanceAndGoesWithTheLast)
{
    auto first = std::make_unique<TestProcessor>();
    const auto firstPort = syncOf(*first).getPort();
    ASSERT_NE(firstPort, Registry::noPort);
    EXPECT_THAT(registeredPorts(), ElementsAre(firstPort));
    EXPECT_EQ(registeredLeader(), Registry::noPort);

    auto second = std::make_unique<TestProcessor>();
    const auto secondPort = syncOf(*second).getPort();
    EXPECT_THAT(registeredPorts(), ElementsAre(firstPort, secondPort));

    first.reset();
    EXPECT_THAT(registeredPorts(), ElementsAre(secondPort));

    second.reset();
    EXPECT_FALSE(Registry::getFile().exists());
}

TEST(LiveSyncRegistry, LeavesADamagedFileAloneAndLeadsOnceItIsWhole)
{
    TestProcessor leader;
    auto& sync = syncOf(leader);
    const auto whole = Registry::getFile().loadFileAsString();

    for (const auto* damaged : { "", "no registry at all", "<other sync_leader=\"-1\"/>" })
    {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(Registry::getFile().replaceWithText(damaged));

        sync.setLeading(true);
        EXPECT_EQ(Registry::getFile().loadFileAsString(), damaged);
    }

    // A try that failed is no reason to ignore the next one.
    ASSERT_TRUE(Registry::getFile().replaceWithText(whole));
    EXPECT_TRUE(makeLeader(leader));
    EXPECT_EQ(registeredLeader(), sync.getPort());

    sync.disconnect();
    EXPECT_EQ(registeredLeader(), Registry::noPort);
    EXPECT_TRUE(pumpUntil([&] { return sync.isIdle() && !sync.hasLeader(); }));
}

TEST(LiveSyncRegistry, ADamagedFileLeavesAFollowerWithItsLeader)
{
    TestProcessor leader;
    leader.addChords({ cMajor });
    ASSERT_TRUE(makeLeader(leader));

    TestProcessor follower;
    ASSERT_TRUE(waitUntilFollowing(follower, leader));

    // Not even text.
    const juce::MemoryBlock damaged("no registry \xff at all", 20);
    ASSERT_TRUE(Registry::getFile().replaceWithData(damaged.getData(), damaged.getSize()));

    // Each edit reaches the follower at least 200 ms after the one before, so the follower has read the file by the
    // third.
    for (const auto& chord : { gMajor, aMinor, cMajor })
    {
        leader.addChords({ chord });
        ASSERT_TRUE(waitUntilFollowing(follower, leader));
    }

    EXPECT_TRUE(syncOf(follower).isFollowing());
    juce::MemoryBlock left;
    EXPECT_TRUE(Registry::getFile().loadFileAsData(left));
    EXPECT_EQ(left, damaged);
}

TEST(LiveSyncRegistry, ALeaderThatIsGoneIsProbedOutOfTheRegistry)
{
    TestProcessor follower;
    auto& sync = syncOf(follower);

    auto leader = std::make_unique<TestProcessor>();
    ASSERT_TRUE(makeLeader(*leader));
    const auto leaderPort = syncOf(*leader).getPort();
    ASSERT_TRUE(pumpUntil([&] { return sync.isFollowing(); }));

    // Its leaving changes the registry, so the follower probes it, fails, and writes it out; its next poll drops the
    // connection.
    leader.reset();
    EXPECT_EQ(registeredLeader(), leaderPort) << "a leader that quits leaves its port";
    EXPECT_TRUE(sync.isFollowing());

    EXPECT_TRUE(pumpUntil([&] { return !sync.isFollowing(); }));
    EXPECT_EQ(registeredLeader(), Registry::noPort);
    EXPECT_TRUE(sync.isIdle());
}

TEST(LiveSyncRegistry, AnInstanceStartsWhileAnotherHoldsTheLockAndFollowsOnceItIsLetGo)
{
    TestProcessor leader;
    leader.addChords({ cMajor, gMajor });
    ASSERT_TRUE(makeLeader(leader));

    HeldUserLock other(Registry::getLockName());
    ASSERT_TRUE(other.isHeld());

    // The lock is held for good, but for the guard that keeps a wait without end from hanging the test: an instance
    // that waited for it would start only once the guard had let it go.
    TestProcessor follower;
    ASSERT_TRUE(other.isStillHeld()) << "the start waited for the lock";

    // Meanwhile it goes on without live sync, and asks again at each poll.
    const auto port = syncOf(follower).getPort();
    EXPECT_FALSE(pumpUntil([&] { return syncOf(follower).isFollowing(); }, std::chrono::seconds(1)));
    EXPECT_THAT(registeredPorts(), testing::Not(testing::Contains(port)));

    other.release();
    EXPECT_TRUE(waitUntilFollowing(follower, leader));
    EXPECT_THAT(registeredPorts(), testing::Contains(port));
}
} // namespace
} // namespace Orvanta::Sync
