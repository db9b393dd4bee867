#include "SyncTestKit.h"

#include "core/parameters/ParameterIds.h"
#include "platform/Sockets.h"
#include "sync/FullState.h"

#include <future>

#include <gmock/gmock.h>

#if JUCE_WINDOWS
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace Orvanta::Sync
{
namespace
{
using namespace Testing;
using namespace Core::Sequencer;

const Keys fMajor { 65, 69, 72 };

size_t numClipsIn(const juce::MemoryBlock& message)
{
    const auto state = FullState::read(message);
    return state ? state->clips.getChildren("clips").size() : 0;
}

std::vector<size_t> clipCountsReceivedBy(RawFollower& follower)
{
    std::vector<size_t> counts;

    for (const auto& message : follower.receive())
        counts.push_back(numClipsIn(message));

    return counts;
}

TEST(LiveSync, AFollowerTakesOverTheLeadersEditsAndStaysWithIt)
{
    TestProcessor leader;
    leader.addChords({ cMajor, gMajor });
    ASSERT_TRUE(makeLeader(leader));

    TestProcessor follower;
    follower.addChords({ fMajor });
    EXPECT_TRUE(waitUntilFollowing(follower, leader));
    EXPECT_TRUE(syncOf(leader).isLeader());
    EXPECT_FALSE(syncOf(leader).isFollowing()) << "its own poll names itself, and it does not follow itself";

    leader.addChords({ aMinor });
    mainTrackOf(leader).setClipStart(mainTrackOf(leader).getClipUidsSortedByStart()[0], 4 * bar,
                                     ActionContext::userEdit());
    EXPECT_TRUE(waitUntilFollowing(follower, leader));

    pumpPendingMessages();
    EXPECT_TRUE(syncOf(follower).isFollowing()) << "what a received state does is not the user's edit";
    EXPECT_EQ(follower.get(ParameterIds::autoSync), 1.0f);
}

TEST(LiveSync, ARunOfEditsGivesOneMessage)
{
    TestProcessor leader;
    leader.addChords({ cMajor });
    ASSERT_TRUE(makeLeader(leader));

    RawFollower follower(syncOf(leader).getPort());
    ASSERT_TRUE(follower.hasAsked());
    ASSERT_TRUE(pumpUntil([&] { return clipCountsReceivedBy(follower).size() == 1; }));

    leader.addChords({ gMajor });
    leader.addChords({ aMinor });
    ASSERT_TRUE(pumpUntil([&] { return clipCountsReceivedBy(follower).size() == 2; }));

    // Messages arrive in order, so once this one is in, any second message for the run would have come before it.
    leader.addChords({ fMajor });
    ASSERT_TRUE(pumpUntil([&] { return clipCountsReceivedBy(follower).back() == 4; }));
    EXPECT_THAT(clipCountsReceivedBy(follower), testing::ElementsAre(1, 3, 4));
}

TEST(LiveSync, EveryFollowerGetsEachChange)
{
    TestProcessor leader;
    leader.addChords({ cMajor });
    ASSERT_TRUE(makeLeader(leader));

    RawFollower first(syncOf(leader).getPort()), second(syncOf(leader).getPort());

    // One that could not prove itself would never be answered, and the wait below would only time out.
    ASSERT_TRUE(first.hasAsked());
    ASSERT_TRUE(second.hasAsked());
    const auto bothHold = [&](size_t numMessages) {
        return pumpUntil([&]
                         { return first.receive().size() == numMessages && second.receive().size() == numMessages; });
    };
    ASSERT_TRUE(bothHold(1));

    leader.addChords({ gMajor });
    ASSERT_TRUE(bothHold(2));
    EXPECT_THAT(clipCountsReceivedBy(first), testing::ElementsAre(1, 2));
    EXPECT_THAT(clipCountsReceivedBy(second), testing::ElementsAre(1, 2));
}

TEST(LiveSync, ABroadcastMakesTheStateOnceForAllOfItsFollowers)
{
    TestProcessor leader;
    leader.addChords({ cMajor, gMajor });

    // Every full state begins by reading the main arrangement, and nothing else of a broadcast does.
    int numStatesMade = 0;
    auto instance = instanceOf(leader);
    instance.mainArrangement = [&]
    {
        ++numStatesMade;
        return leader->getMainArrangement();
    };

    SyncServer server(instance);
    std::vector<std::unique_ptr<RawFollower>> followers;

    for (int follower = 0; follower < 3; ++follower)
        followers.push_back(std::make_unique<RawFollower>(server.getPort()));

    ASSERT_TRUE(std::ranges::all_of(followers, [](auto& f) { return f->hasAsked(); }));

    // Each has been answered, and so has proven itself to the server's message thread.
    ASSERT_TRUE(
        pumpUntil([&] { return std::ranges::all_of(followers, [](auto& f) { return f->receive().size() == 1; }); }));

    numStatesMade = 0;
    server.broadcastToFollowers();
    ASSERT_TRUE(
        pumpUntil([&] { return std::ranges::all_of(followers, [](auto& f) { return f->receive().size() == 2; }); }));
    EXPECT_EQ(numStatesMade, 1);
}

TEST(LiveSync, AFollowerIsServedWhileTheLeaderMakesItsState)
{
    // The leader makes its state on the message thread for a broadcast, or to answer a follower that has left since it
    // asked.
    for (const auto isBroadcast : { true, false })
    {
        SCOPED_TRACE(isBroadcast ? "broadcast" : "answer to one that has left");
        TestProcessor leader;
        leader.addChords({ cMajor, gMajor });

        // Making the state is held up until a new follower has shaken hands, or has given up.
        std::atomic<bool> holdUp { false }, makingState { false }, answered { false };
        std::promise<void> letGo;
        const auto letGoFuture = letGo.get_future().share();
        auto instance = instanceOf(leader);
        instance.mainArrangement = [&]
        {
            if (holdUp.exchange(false))
            {
                makingState = true;
                letGoFuture.wait_for(std::chrono::seconds(20));
            }

            return leader->getMainArrangement();
        };

        SyncServer server(instance);
        RawFollower first(server.getPort());
        ASSERT_TRUE(first.hasAsked());
        ASSERT_TRUE(pumpUntil([&] { return first.receive().size() == 1; }));
        std::unique_ptr<RawFollower> leaving;

        const auto secret = Secret::ofThisUser();
        ASSERT_TRUE(secret);

        auto newcomer = std::async(std::launch::async,
                                   [&]
                                   {
                                       while (!makingState)
                                           std::this_thread::yield();

                                       // Long enough for the connection of one that has left to end.
                                       if (!isBroadcast)
                                       {
                                           leaving.reset();
                                           std::this_thread::sleep_for(std::chrono::milliseconds(500));
                                       }

                                       juce::StreamingSocket socket;
                                       const auto proven = socket.connect(localHost, server.getPort(), 1000)
                                                           && proveAsFollower(socket, server.getPort(), *secret);
                                       answered = true;
                                       letGo.set_value();
                                       return proven;
                                   });

        holdUp = true;

        if (isBroadcast)
        {
            server.broadcastToFollowers();
            EXPECT_TRUE(pumpUntil([&] { return first.receive().size() == 2; }));
        }
        else
        {
            leaving = std::make_unique<RawFollower>(server.getPort());
            EXPECT_TRUE(leaving->hasAsked());
        }

        EXPECT_TRUE(pumpUntil([&] { return answered.load(); }));
        EXPECT_TRUE(newcomer.get()) << "the accept thread waited for the state";
    }
}

TEST(LiveSync, AFollowerThatIsEditedLeavesAndIsAskedWhetherToComeBack)
{
    for (const auto answer : { SyncManager::Answer::stayDetached, SyncManager::Answer::followAgain })
    {
        SCOPED_TRACE(static_cast<int>(answer));
        TestProcessor leader;
        leader.addChords({ cMajor, gMajor });
        ASSERT_TRUE(makeLeader(leader));

        TestProcessor follower;
        auto& sync = syncOf(follower);
        ASSERT_TRUE(waitUntilFollowing(follower, leader));

        std::function<void(SyncManager::Answer)> answerLater;
        sync.askWhetherToStayDetached = [&](auto reply) { answerLater = std::move(reply); };

        auto& track = mainTrackOf(follower);
        track.setClipStart(track.getClipUidsSortedByStart()[0], 2 * bar, ActionContext::userEdit());
        const auto edited = mainTrackNotes(follower);

        ASSERT_TRUE(answerLater != nullptr);
        EXPECT_FALSE(sync.isFollowing()) << "it leaves before it asks";
        EXPECT_EQ(follower->getParameterManager().getValue(ParameterIds::autoSync), 0.0f);

        answerLater(answer);

        if (answer == SyncManager::Answer::followAgain)
        {
            EXPECT_TRUE(waitUntilFollowing(follower, leader));
        }
        else
        {
            leader.addChords({ aMinor });
            pumpPendingMessages();
            EXPECT_FALSE(sync.isFollowing());
            EXPECT_EQ(mainTrackNotes(follower), edited);
        }
    }
}

TEST(LiveSync, AFollowerThatTakesTheLeadDropsItsLeaderWhoFollowsIt)
{
    TestProcessor first;
    first.addChords({ cMajor });
    ASSERT_TRUE(makeLeader(first));

    TestProcessor second;
    ASSERT_TRUE(waitUntilFollowing(second, first));

    ASSERT_TRUE(makeLeader(second));
    EXPECT_TRUE(pumpUntil([&] { return !syncOf(second).isFollowing(); }));
    EXPECT_TRUE(waitUntilFollowing(first, second));
    EXPECT_FALSE(syncOf(first).isLeader());
}

TEST(LiveSync, WithoutAutoSyncANewLeaderIsIgnored)
{
    TestProcessor follower;
    auto& sync = syncOf(follower);
    follower.set(ParameterIds::autoSync, 0.0);

    TestProcessor leader;
    ASSERT_TRUE(makeLeader(leader));

    // The poll that finds the leader is the one that would connect.
    ASSERT_TRUE(pumpUntil([&] { return sync.hasLeader(); }));
    EXPECT_FALSE(sync.isFollowing());

    sync.follow();
    EXPECT_TRUE(sync.isFollowing()) << "following by hand switches auto sync back on";
}

TEST(LiveSync, ARestoredStateTakesUpItsRoleAgain)
{
    // Saved with auto sync off, before there is a leader that it could have followed.
    juce::MemoryBlock aloneState;
    PlayedNotes ownChords;
    {
        TestProcessor alone;
        alone.set(ParameterIds::autoSync, 0.0);
        alone.addChords({ fMajor });
        ownChords = mainTrackNotes(alone);
        aloneState = alone.save();
    }

    TestProcessor leader;
    leader.addChords({ cMajor, gMajor });
    ASSERT_TRUE(makeLeader(leader));
    const auto ledState = leader.save();

    TestProcessor follower;
    ASSERT_TRUE(waitUntilFollowing(follower, leader));
    const auto followedState = follower.save();

    {
        TestProcessor other;
        other.addChords({ fMajor });
        other.restore(followedState);
        EXPECT_TRUE(waitUntilFollowing(other, leader));
    }

    // A following instance leaves before the restore replaces its main track, and so keeps what the state brings;
    // with the state's auto sync off it stays alone when its next polls find the registry changed.
    follower.restore(aloneState);
    EXPECT_FALSE(syncOf(follower).isFollowing());
    EXPECT_EQ(mainTrackNotes(follower), ownChords);

    {
        const TestProcessor newcomer;
        EXPECT_FALSE(pumpUntil([&] { return syncOf(follower).isFollowing(); }, std::chrono::milliseconds(1500)));
        EXPECT_EQ(mainTrackNotes(follower), ownChords);
    }

    syncOf(leader).setLeading(false);
    TestProcessor successor;
    successor.restore(ledState);
    EXPECT_TRUE(pumpUntil([&] { return syncOf(successor).isLeader(); }));
}

/** A follower that never reads would, once the socket is full, hold up every write to it. */
TEST(LiveSync, APeerThatStopsReadingDoesNotHoldUpTheLeader)
{
    TestProcessor leader;
    std::vector<Keys> chords(64, cMajor);
    leader.addChords(chords, beat);
    ASSERT_TRUE(makeLeader(leader));

    // A peer of the user's own, which the leader sends every state to, and which reads none of them.
    juce::StreamingSocket stalled;
    const auto port = syncOf(leader).getPort();
    const auto secret = Secret::ofThisUser();
    ASSERT_TRUE(secret && stalled.connect(localHost, port, 1000));

    // With this little room, less than one state needs, the socket is full after the first state or two.
    const int room = 64 * 1024;
    ASSERT_EQ(setsockopt(stalled.getRawSocketHandle(), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&room),
                         sizeof(room)),
              0);
    ASSERT_TRUE(proveAsFollower(stalled, port, *secret));
    const auto request = frame(payloadOfType(MessageType::stateRequest));
    ASSERT_EQ(stalled.write(request.getData(), static_cast<int>(request.getSize())),
              static_cast<int>(request.getSize()));

    std::atomic<bool> isDone { false }, hadToDrain { false };
    std::thread drainInTheEnd(
        [&]
        {
            // Only if the leader hangs: then the test fails instead of hanging too.
            for (int waited = 0; waited < 1200 && !isDone; ++waited)
                juce::Thread::sleep(50);

            if (isDone)
                return;

            hadToDrain = true;
            char sink[65536];

            while (!isDone)
                if (Platform::waitUntilReadable(stalled.getRawSocketHandle(), 100) == Platform::Readiness::ready
                    && Platform::receiveSome(stalled.getRawSocketHandle(), sink, sizeof(sink)) <= 0)
                    return;
        });

    TestProcessor follower;
    bool isFollowing = waitUntilFollowing(follower, leader);

    for (int edit = 0; edit < 10 && isFollowing; ++edit)
    {
        leader.addChords({ edit % 2 == 0 ? gMajor : aMinor }, beat);
        isFollowing = waitUntilFollowing(follower, leader);
    }

    // A read that waits on the other thread ends with the shutdown, not with the close.
    isDone = true;
    Platform::shutDown(stalled.getRawSocketHandle());
    drainInTheEnd.join();
    stalled.close();
    EXPECT_TRUE(isFollowing);
    EXPECT_FALSE(hadToDrain);
}
} // namespace
} // namespace Orvanta::Sync
