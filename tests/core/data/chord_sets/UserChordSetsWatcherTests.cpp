#include "ChordSetFixtures.h"
#include "core/data/chord_sets/UserChordSetsWatcher.h"
#include "support/MessageLoop.h"

namespace Orvanta::Core::Data
{
using namespace Testing;

TEST(UserChordSetsWatcher, CallsBackOnceForEachChange)
{
    const auto subfolder = userFolder().getChildFile("Mine");
    const auto file = subfolder.getChildFile("Verse.xml");
    ASSERT_TRUE(file.create().wasOk());

    int calls = 0;
    UserChordSetsWatcher watcher(userFolder(), [&] { ++calls; });

    const auto callsAfter = [&](bool wasChanged)
    {
        EXPECT_TRUE(wasChanged);
        watcher.useTimeSlice();
        watcher.useTimeSlice();
        pumpPendingMessages();
        return std::exchange(calls, 0);
    };

    const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours(1);

    EXPECT_EQ(callsAfter(true), 0);
    EXPECT_EQ(callsAfter(file.setLastModificationTime(anHourAgo)), 1);
    EXPECT_EQ(callsAfter(subfolder.getChildFile("Deeper").createDirectory().wasOk()), 1);
    EXPECT_EQ(callsAfter(subfolder.getChildFile("Deeper/Chorus.xml").create().wasOk()), 1);
    EXPECT_EQ(callsAfter(file.deleteFile()), 1);
    EXPECT_EQ(callsAfter(userFolder().deleteRecursively()), 0);
    EXPECT_EQ(callsAfter(userFolder().createDirectory().wasOk()), 1);
}

TEST(UserChordSetsWatcher, LetsADroppedFileAppearInTheLibrary)
{
    ChordSets library(userFolder(), detectionFolder(), catalogueOf({}));
    const auto dropped = userFolder().getChildFile("Mine/Dropped.xml");
    ASSERT_TRUE(dropped.getParentDirectory().createDirectory().wasOk());

    juce::TimeSliceThread thread("Watcher");
    UserChordSetsWatcher watcher(userFolder(), [&] { library.loadFolder(ChordSets::FolderKind::User, userFolder()); });
    watcher.attachToThread(thread);
    thread.startThread();

    ASSERT_TRUE(dropped.replaceWithText(R"(<CHORDSET version="2"><CHORD><NOTE MIDI="60"/></CHORD></CHORDSET>)"));
    EXPECT_TRUE(pumpUntil([&] { return namesOf(library.getUserSets()) == Texts { "Dropped" }; }));
}

TEST(UserChordSetsWatcher, DropsAPostedCallWhenDestroyed)
{
    auto wasCalled = false;

    {
        UserChordSetsWatcher watcher(userFolder(), [&] { wasCalled = true; });
        ASSERT_TRUE(userFolder().createDirectory().wasOk());
        watcher.useTimeSlice();
    }

    pumpPendingMessages();
    EXPECT_FALSE(wasCalled);
}
} // namespace Orvanta::Core::Data
