#include "SyncPeer.h"
#include "SyncTestKit.h"

#include "core/music_theory/Scale.h"
#include "state/browse/Browse.h"
#include "sync/FullState.h"
#include "sync/Registry.h"

#include <gmock/gmock.h>

namespace Orvanta::Sync
{
namespace
{
using namespace Testing;

/** The leading instance in a process of its own. */
class PeerProcess final
{
public:
    PeerProcess()
    {
        started = process.start(juce::StringArray { ORVANTA_SYNC_PEER }, 0);
        waitedFor = started && pumpUntil([] { return SyncPeer::portFile().existsAsFile(); });
    }

    ~PeerProcess() { process.kill(); }

    [[nodiscard]] bool isLeading() const { return waitedFor; }

    int getPort() const { return SyncPeer::portFile().loadFileAsString().getIntValue(); }

    /** Gives it the order to quit and waits until it has. */
    [[nodiscard]] bool quit()
    {
        SyncPeer::give(SyncPeer::quit);
        return process.waitForProcessToFinish(30000) && process.getExitCode() == 0;
    }

    void kill() { process.kill(); }

private:
    juce::ChildProcess process;
    bool started = false;
    bool waitedFor = false;
};

/** The leader's chords, as worked out from what the peer was given. */
bool showsPeerChords(TestProcessor& follower, size_t numLaterChords = 0)
{
    auto expected = SyncPeer::chords;

    for (auto& key : expected[0])
        key = static_cast<std::uint8_t>(key + SyncPeer::firstChordShift);

    expected.insert(expected.end(), SyncPeer::laterChords.begin(),
                    SyncPeer::laterChords.begin() + static_cast<std::ptrdiff_t>(numLaterChords));

    const auto notes = mainTrackNotes(follower);

    if (mainTrackOf(follower).getClipUidsSortedByStart().size() != expected.size())
        return false;

    for (size_t chord = 0; chord < expected.size(); ++chord)
        if (keysAt(notes, (static_cast<double>(chord) + 0.5) * bar) != expected[chord])
            return false;

    return true;
}

std::vector<size_t> clipCountsReceivedBy(RawFollower& follower)
{
    std::vector<size_t> counts;

    for (const auto& message : follower.receive())
        if (const auto state = FullState::read(message))
            counts.push_back(state->clips.getChildren("clips").size());

    return counts;
}

TEST(LiveSyncBetweenProcesses, AFollowerShowsTheLeadersChordsTransformsAndScale)
{
    PeerProcess leader;
    ASSERT_TRUE(leader.isLeading());

    auto follower = std::make_unique<TestProcessor>();
    auto& sync = syncOf(*follower);
    ASSERT_TRUE(pumpUntil([&] { return sync.isFollowing() && showsPeerChords(*follower); }));

    const auto scale = (*follower)->getBrowse().getSelectedScale();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->getName(), SyncPeer::scaleName);

    // A second, bare follower counts the messages.
    RawFollower counter(leader.getPort());
    ASSERT_TRUE(counter.hasAsked());
    ASSERT_TRUE(pumpUntil([&] { return clipCountsReceivedBy(counter).size() == 1; }));

    SyncPeer::give(SyncPeer::twoQuickEdits);
    ASSERT_TRUE(pumpUntil([&] { return showsPeerChords(*follower, 2); }));
    SyncPeer::give(SyncPeer::oneEdit);
    ASSERT_TRUE(pumpUntil([&] { return showsPeerChords(*follower, 3); }));
    ASSERT_TRUE(pumpUntil([&] { return clipCountsReceivedBy(counter).back() == 6; }));
    EXPECT_THAT(clipCountsReceivedBy(counter), testing::ElementsAre(3, 5, 6));
    EXPECT_TRUE(sync.isFollowing());

    EXPECT_TRUE(leader.quit());
    follower.reset();
    EXPECT_FALSE(Registry::getFile().exists());
}

TEST(LiveSyncBetweenProcesses, AFollowerKeepsItsChordsWhenTheLeaderIsKilled)
{
    PeerProcess leader;
    ASSERT_TRUE(leader.isLeading());

    TestProcessor follower;
    auto& sync = syncOf(follower);
    ASSERT_TRUE(pumpUntil([&] { return sync.isFollowing() && showsPeerChords(follower); }));
    const auto chords = mainTrackNotes(follower);

    leader.kill();

    // A killed leader leaves its entry, so nothing tells the follower until the registry changes.
    TestProcessor newcomer;
    EXPECT_TRUE(pumpUntil([&] { return !sync.isFollowing(); }));
    EXPECT_EQ(Registry::getLeaderPort(Registry::read()), Registry::noPort);
    EXPECT_EQ(mainTrackNotes(follower), chords);
}
} // namespace
} // namespace Orvanta::Sync
