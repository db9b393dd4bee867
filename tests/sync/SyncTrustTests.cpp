#include "SyncTestKit.h"

#include "platform/PrivateFiles.h"
#include "platform/UserLock.h"
#include "sync/FullState.h"
#include "sync/Handshake.h"

#include <gmock/gmock.h>

#include <latch>
#include <thread>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef ORVANTA_SYNC_STRANGER
#include "platform/Processes.h"

#include <fcntl.h>
#endif

namespace Orvanta::Sync
{
namespace
{
using FileStatus = struct stat;

using namespace Testing;

const Keys fMajor { 65, 69, 72 };

std::optional<MessageType> typeOf(const juce::MemoryBlock& message)
{
    if (message.getSize() < sizeof(std::int32_t))
        return std::nullopt;

    return static_cast<MessageType>(juce::ByteOrder::littleEndianInt(message.getData()));
}

/** Runs both sides of a handshake; true when both say it is done. */
bool shakeHands(Handshake& follower, Handshake& leader)
{
    const auto answer = leader.receive(follower.open());

    if (answer.failed || !answer.reply)
        return false;

    const auto proof = follower.receive(*answer.reply);

    if (proof.failed || !proof.done || !proof.reply)
        return false;

    return leader.receive(*proof.reply).done;
}

TEST(LiveSyncHandshake, SucceedsOnlyBetweenHoldersOfOneSecretOnOnePort)
{
    const auto secret = Secret::ofThisUser();
    ASSERT_TRUE(secret);
    constexpr int port = 50123;

    const struct
    {
        const char* what;
        Secret followerSecret, leaderSecret;
        int followerPort, leaderPort;
        bool succeeds;
    } cases[] {
        { "one user", *secret, *secret, port, port, true },
        { "a leader of another user", *secret, strangersSecret(), port, port, false },
        { "a follower of another user", strangersSecret(), *secret, port, port, false },
        { "an answer passed on from another port", *secret, *secret, port, port + 1, false },
    };

    for (const auto& [what, followerSecret, leaderSecret, followerPort, leaderPort, succeeds] : cases)
    {
        SCOPED_TRACE(what);
        Handshake follower(Handshake::Side::follower, followerSecret, followerPort);
        Handshake leader(Handshake::Side::leader, leaderSecret, leaderPort);
        EXPECT_EQ(shakeHands(follower, leader), succeeds);
    }
}

TEST(LiveSyncHandshake, AnAnswerHeardOnceIsNoProofAgain)
{
    const auto secret = *Secret::ofThisUser();
    Handshake follower(Handshake::Side::follower, secret, 1);
    Handshake leader(Handshake::Side::leader, secret, 1);
    const auto challenge = follower.open();
    const auto answer = *leader.receive(challenge).reply;
    ASSERT_TRUE(follower.receive(answer).done);

    // Another follower's challenge is another, so the leader's old answer proves nothing to it.
    Handshake nextFollower(Handshake::Side::follower, secret, 1);
    nextFollower.open();
    EXPECT_TRUE(nextFollower.receive(answer).failed);

    // And a leader takes nothing but the steps in their order.
    Handshake otherLeader(Handshake::Side::leader, secret, 1);
    EXPECT_TRUE(otherLeader.receive(payloadOfType(MessageType::stateRequest)).failed);
}

TEST(LiveSyncHandshake, AProofSentBackToTheSideThatMadeItProvesNothing)
{
    const auto secret = *Secret::ofThisUser();
    constexpr auto typeSize = sizeof(std::int32_t);
    const auto withType = [](MessageType type, const void* data, size_t size)
    {
        juce::MemoryOutputStream out;
        out.writeInt(static_cast<int>(type));
        out.write(data, size);
        return out.getMemoryBlock();
    };

    // A peer without the secret opens with a challenge and hands the leader's own proof back as the follower's.
    Handshake leader(Handshake::Side::leader, secret, 1);
    const auto challenge = juce::MemoryBlock(Handshake::challengeSize, true);
    const auto answer =
        *leader.receive(withType(MessageType::challenge, challenge.getData(), challenge.getSize())).reply;
    const auto proofOffset = typeSize + Handshake::challengeSize;
    const auto* leadersProof = static_cast<const char*>(answer.getData()) + proofOffset;
    const auto reflected = withType(MessageType::followerProof, leadersProof, answer.getSize() - proofOffset);
    EXPECT_TRUE(leader.receive(reflected).failed);
}

TEST(LiveSyncTrust, APeerWithoutTheSecretGetsNoStateAndIsClosed)
{
    TestProcessor leader;
    leader.addChords({ cMajor, gMajor });
    ASSERT_TRUE(makeLeader(leader));
    const auto port = syncOf(leader).getPort();

    for (const auto proof : { Proof::none, Proof::strangersSecret, Proof::reflected })
    {
        SCOPED_TRACE(static_cast<int>(proof));
        RawFollower peer(port, proof);
        ASSERT_TRUE(peer.hasAsked());

        // The leader would answer on the message thread, which runs meanwhile.
        EXPECT_TRUE(pumpUntil(
            [&]
            {
                peer.receive();
                return peer.wasClosedByPeer();
            },
            std::chrono::seconds(10)));

        std::vector<std::optional<MessageType>> received;
        std::ranges::transform(peer.receive(), std::back_inserter(received), typeOf);
        EXPECT_THAT(received, testing::Not(testing::Contains(MessageType::fullState)));
    }

    // The same user's peer gets the state on the same port.
    RawFollower own(port);
    ASSERT_TRUE(own.hasAsked());
    EXPECT_TRUE(pumpUntil([&] { return !own.receive().empty(); }));
    EXPECT_EQ(typeOf(own.receive().front()), MessageType::fullState);
}

#ifdef ORVANTA_SYNC_STRANGER
/** A program whose first words on its standard output are read. Not JUCE's child process, which closes that pipe twice
    once it has been read: the second time, its number may already belong to a socket that a leader's thread has just
    opened, and that leader loses a connection it never closed. */
class ProgramWithOutput final
{
public:
    explicit ProgramWithOutput(const juce::StringArray& command)
    {
        std::array<int, 2> ends {};

        if (pipe2(ends.data(), O_CLOEXEC) != 0)
            return;

        pid = Platform::spawnProgram(command, [&](posix_spawn_file_actions_t& files)
                                     { posix_spawn_file_actions_adddup2(&files, ends[1], STDOUT_FILENO); });
        ::close(ends[1]);
        output = ends[0];
    }

    ~ProgramWithOutput()
    {
        if (pid > 0)
            Platform::killProgram(pid);

        if (output >= 0)
            ::close(output);
    }

    /** What it says first, up to `count` characters, waiting for them or for its end. */
    std::string readFirst(std::size_t count) const
    {
        std::string said(count, '\0');
        std::size_t got = 0;

        while (pid > 0 && got < count)
        {
            const auto read = ::read(output, said.data() + got, count - got);

            if (read > 0)
                got += static_cast<std::size_t>(read);
            else if (read == 0 || errno != EINTR)
                break;
        }

        said.resize(got);
        return said;
    }

private:
    pid_t pid = 0;
    int output = -1;

    JUCE_DECLARE_NON_COPYABLE(ProgramWithOutput)
};

/** A process of another user that keeps `count` silent connections open to a port, each opened again as soon as the
    other end closes it, for as long as it lives. */
class Stranger final
{
public:
    /** The user nobody, who owns nothing of this one's. */
    static constexpr int user = 65534;

    Stranger(int port, int count)
        : process({ ORVANTA_SYNC_STRANGER, juce::String(port), juce::String(count), juce::String(user) }),
          // It says so once its connections are open; a stranger that could not become that user says nothing.
          holding(process.readFirst(7) == "holding")
    {
    }

    bool isHolding() const { return holding; }

private:
    const ProgramWithOutput process;
    const bool holding;
};

TEST(LiveSyncTrust, AnotherUsersFloodOfConnectionsKeepsNoneOfTheUsersInstancesOut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can start a process as another user";

    TestProcessor leader;
    leader.addChords({ cMajor, gMajor });
    ASSERT_TRUE(makeLeader(leader));

    // More than the leader serves at once, so that the leader would have no place left for a follower.
    const Stranger stranger(syncOf(leader).getPort(), static_cast<int>(SyncServer::maxConnections) + 8);
    ASSERT_TRUE(stranger.isHolding());

    TestProcessor follower;
    ASSERT_TRUE(waitUntilFollowing(follower, leader));
    leader.addChords({ aMinor });
    EXPECT_TRUE(waitUntilFollowing(follower, leader));
}
#endif

TEST(LiveSyncTrust, AListenerOnTheLeadersPortWithoutTheSecretIsNotFollowed)
{
    // Made by an instance that has gone, so that only the follower is left to follow.
    const auto state = []
    {
        TestProcessor stranger;
        stranger.addChords({ cMajor, gMajor, aMinor });
        return frame(FullState::createMessage(stranger->getMainArrangement(), stranger->getBrowse()));
    }();

    for (const auto proof : { Proof::none, Proof::strangersSecret })
    {
        SCOPED_TRACE(static_cast<int>(proof));
        TestProcessor follower;
        follower.addChords({ fMajor });
        const auto before = mainTrackNotes(follower);
        auto& sync = syncOf(follower);

        const FakeLeader peer(state, proof);
        peer.registerAsLeader();

        // The poll's probe comes first, then the follower, which then drops it.
        ASSERT_TRUE(pumpUntil([&] { return peer.getNumConnections() == 2; }));
        ASSERT_TRUE(pumpUntil([&] { return !sync.isFollowing(); }));
        pumpPendingMessages();
        EXPECT_EQ(mainTrackNotes(follower), before);

        // Nor is it asked again for a while, though the registry still names it.
        const auto connections = peer.getNumConnections();
        EXPECT_FALSE(pumpUntil([&] { return sync.isFollowing(); }, std::chrono::seconds(2)));
        EXPECT_EQ(peer.getNumConnections(), connections);
        EXPECT_EQ(mainTrackNotes(follower), before);
    }
}

TEST(LiveSyncTrust, ALeaderThatHangsUpBeforeItSendsTheStateIsAskedAgain)
{
    // As a leader does whose time for the handshake ran out just as the follower's proof came in: the follower has
    // finished its part, and the registry still names the leader.
    TestProcessor follower;
    const FakeLeader peer({});
    peer.registerAsLeader();

    ASSERT_TRUE(pumpUntil([&] { return peer.getNumRequestsAnswered() == 1; }));
    EXPECT_TRUE(pumpUntil([&] { return peer.getNumRequestsAnswered() == 2; }));
}

/** Instances that start together, before there is a secret or while there is a spoilt one, make it at once: each
    must end up with the one that is kept, or their handshakes fail. */
TEST(LiveSyncTrust, InstancesThatMakeTheSecretAtOnceAllHoldTheOneKept)
{
    constexpr int numInstances = 8;
    constexpr int numRounds = 100;
    const auto file = Secret::file();

    for (const auto spoilt : { false, true })
    {
        SCOPED_TRACE(spoilt ? "a spoilt one was there" : "there was none");
        int numRoundsApart = 0;

        for (int round = 0; round < numRounds; ++round)
        {
            file.deleteFile();

            if (spoilt)
                file.replaceWithText("12345");

            std::vector<std::optional<Secret>> held(numInstances);
            std::latch start(numInstances);
            std::vector<std::thread> instances;

            for (auto& secret : held)
                instances.emplace_back(
                    [&]
                    {
                        start.arrive_and_wait();
                        secret = Secret::ofThisUser();
                    });

            for (auto& instance : instances)
                instance.join();

            const auto kept = Platform::readPrivateFile(file, Secret::size);
            ASSERT_TRUE(kept && kept->getSize() == Secret::size);

            if (!std::ranges::all_of(held, [&](const auto& secret)
                                     { return secret && kept->matches(secret->data(), Secret::size); }))
                ++numRoundsApart;
        }

        EXPECT_EQ(numRoundsApart, 0) << "of " << numRounds << " rounds";
    }
}

TEST(LiveSyncTrust, AnInstanceThatCannotHaveTheLockTakesTheSecretMadeMeanwhile)
{
    const auto file = Secret::file();
    file.deleteFile();

    // Another instance holds the lock, slow to make the secret, and has made it by the time this one gives up.
    Platform::UserLock lock("orvanta3_live_sync_key");
    const Platform::UserLock::Scoped making(lock, 1000);
    ASSERT_TRUE(making.isLocked());

    std::optional<Secret> held;
    std::thread instance([&] { held = Secret::ofThisUser(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    std::array<unsigned char, Secret::size> bytes {};
    bytes.fill(7);
    ASSERT_TRUE(Platform::createPrivateFile(file, juce::MemoryBlock(bytes.data(), bytes.size())));
    instance.join();

    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(std::memcmp(held->data(), bytes.data(), bytes.size()), 0);
}

#if !JUCE_WINDOWS
mode_t permissionsOf(const juce::File& file)
{
    FileStatus status {};
    ::stat(file.getFullPathName().toRawUTF8(), &status);
    return status.st_mode & 0777;
}

juce::MemoryBlock contentsOf(const juce::File& file)
{
    juce::MemoryBlock contents;
    file.loadFileAsData(contents);
    return contents;
}

TEST(LiveSyncTrust, TheSecretIsMadeOnceForTheUserAloneAndAnewWhenOthersCouldReadIt)
{
    ASSERT_TRUE(Secret::ofThisUser());
    const auto file = Secret::file();
    const auto first = contentsOf(file);
    EXPECT_EQ(first.getSize(), Secret::size);
    EXPECT_EQ(permissionsOf(file), 0600u);
    EXPECT_EQ(permissionsOf(file.getParentDirectory()), 0700u);

    ASSERT_TRUE(Secret::ofThisUser());
    EXPECT_EQ(contentsOf(file), first) << "made on first use only";

    const struct
    {
        const char* what;
        std::function<void()> change;
    } cases[] {
        { "readable by others", [&] { ::chmod(file.getFullPathName().toRawUTF8(), 0644); } },
        { "writable by the group", [&] { ::chmod(file.getFullPathName().toRawUTF8(), 0620); } },
        { "too short", [&] { file.replaceWithText("12345"); } },
        { "a link that leads nowhere",
          [&]
          {
              file.deleteFile();
              ::symlink("nowhere", file.getFullPathName().toRawUTF8());
          } },
    };

    for (const auto& [what, change] : cases)
    {
        SCOPED_TRACE(what);
        const auto previous = contentsOf(file);
        change();
        ::chmod(file.getParentDirectory().getFullPathName().toRawUTF8(), 0755);

        ASSERT_TRUE(Secret::ofThisUser());
        EXPECT_NE(contentsOf(file), previous);
        EXPECT_EQ(contentsOf(file).getSize(), Secret::size);
        EXPECT_EQ(permissionsOf(file), 0600u);
        EXPECT_EQ(permissionsOf(file.getParentDirectory()), 0700u);
    }

    // Two instances of the user still follow each other with it.
    TestProcessor leader;
    leader.addChords({ cMajor, gMajor });
    ASSERT_TRUE(makeLeader(leader));
    TestProcessor follower;
    EXPECT_TRUE(waitUntilFollowing(follower, leader));
}
#endif
} // namespace
} // namespace Orvanta::Sync
