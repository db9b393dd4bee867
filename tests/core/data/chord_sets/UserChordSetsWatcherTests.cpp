/*
 * Checks when the watcher reports a change beneath a folder. Most tests call its time slice by
 * hand and then pump the message loop, so polling and delivery happen at known moments; one test
 * uses a real thread instead. The callback arrives as a posted message, which is why nothing is
 * counted until messages have been pumped.
 */
#include "ChordSetFixtures.h"
#include "core/data/chord_sets/UserChordSetsWatcher.h"
#include "support/FileQueries.h"
#include "support/MessageLoop.h"

#include <cerrno>
#include <cstring>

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

    // The change is made while the argument is evaluated, so it is complete before the first poll.
    // The second poll finds nothing new and must not post again. Taking the count also resets it
    // for the next step.
    const auto callsAfter = [&](bool wasChanged)
    {
        EXPECT_TRUE(wasChanged);
        watcher.useTimeSlice();
        watcher.useTimeSlice();
        pumpPendingMessages();
        return std::exchange(calls, 0);
    };

    // A time far from the present differs from the file's creation time even where the file system
    // stores coarse timestamps.
    const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours(1);

    // The state found at construction is the baseline, so the file that already exists is not
    // reported.
    EXPECT_EQ(callsAfter(true), 0);
    EXPECT_EQ(callsAfter(file.setLastModificationTime(anHourAgo)), 1);
    EXPECT_EQ(callsAfter(subfolder.getChildFile("Deeper").createDirectory().wasOk()), 1);
    EXPECT_EQ(callsAfter(subfolder.getChildFile("Deeper/Chorus.xml").create().wasOk()), 1);
    EXPECT_EQ(callsAfter(file.deleteFile()), 1);
    // A missing folder is not reported as a change; the call comes when the folder is back and
    // turns out to be empty.
    EXPECT_EQ(callsAfter(userFolder().deleteRecursively()), 0);
    EXPECT_EQ(callsAfter(userFolder().createDirectory().wasOk()), 1);
}

TEST(UserChordSetsWatcher, StaysQuietWhileTheFolderCannotBeListed)
{
    const auto subfolder = detectionFolder().getChildFile("Kept");
    ASSERT_TRUE(subfolder.getChildFile("05-01_09-00.xml").create().wasOk());
    ASSERT_TRUE(detectionFolder().getChildFile("05-01_10-00.xml").create().wasOk());

    int calls = 0;
    UserChordSetsWatcher watcher(detectionFolder(), [&] { ++calls; });

    const auto callsAfterPolling = [&]
    {
        watcher.useTimeSlice();
        pumpPendingMessages();
        return std::exchange(calls, 0);
    };

    using enum FailingListing::Step;
    // The failures cover a folder that cannot be opened, one that breaks off while being read, and
    // a subfolder that cannot be opened although its parent can.
    const struct
    {
        juce::File folder;
        FailingListing::Step step;
        int error;
    } cases[] { { detectionFolder(), opening, EMFILE },
                { detectionFolder(), reading, EIO },
                { subfolder, opening, EACCES } };

    for (const auto& [folder, step, error] : cases)
    {
        {
            const FailingListing failing(folder, step, error);
            EXPECT_EQ(callsAfterPolling(), 0) << folder.getFileName() << " " << std::strerror(error);
        }

        // Listing works again here and finds the old contents. A call now would mean that the
        // failed poll had been recorded as an empty or shortened folder.
        EXPECT_EQ(callsAfterPolling(), 0) << folder.getFileName() << " " << std::strerror(error);
    }

    // What changed while the folder could not be listed is told once it can be, and what changed beside it at once.
    {
        const FailingListing failing(subfolder, opening, EACCES);
        const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours(1);
        ASSERT_TRUE(subfolder.getChildFile("05-01_09-00.xml").setLastModificationTime(anHourAgo));
        EXPECT_EQ(callsAfterPolling(), 0);

        ASSERT_TRUE(detectionFolder().getChildFile("05-01_10-01.xml").create().wasOk());
        EXPECT_EQ(callsAfterPolling(), 1);
    }

    // The changed time inside the subfolder, held back until now, is reported once the listing
    // succeeds.
    EXPECT_EQ(callsAfterPolling(), 1);
}

TEST(UserChordSetsWatcher, LetsADroppedFileAppearInTheLibrary)
{
    ChordSets library(userFolder(), detectionFolder(), catalogueOf({}));
    const auto dropped = userFolder().getChildFile("Mine/Dropped.xml");
    ASSERT_TRUE(dropped.getParentDirectory().createDirectory().wasOk());

    juce::TimeSliceThread thread("Watcher");
    // Locals are destroyed in reverse order, so the watcher goes before the thread it is attached
    // to and before the library its callback uses.
    UserChordSetsWatcher watcher(userFolder(), [&] { library.loadFolder(ChordSets::FolderKind::User, userFolder()); });
    watcher.attachToThread(thread);
    thread.startThread();

    // The document has no uuid attribute, and the set must still appear, named after its file.
    ASSERT_TRUE(dropped.replaceWithText(R"(<CHORDSET version="2"><CHORD><NOTE MIDI="60"/></CHORD></CHORDSET>)"));
    EXPECT_TRUE(pumpUntil([&] { return namesOf(library.getUserSets()) == Texts { "Dropped" }; }));
}

TEST(UserChordSetsWatcher, DropsAPostedCallWhenDestroyed)
{
    auto wasCalled = false;

    {
        UserChordSetsWatcher watcher(userFolder(), [&] { wasCalled = true; });
        ASSERT_TRUE(userFolder().createDirectory().wasOk());
        // This posts a call that is still waiting in the message queue when the watcher goes out
        // of scope.
        watcher.useTimeSlice();
    }

    pumpPendingMessages();
    EXPECT_FALSE(wasCalled);
}
} // namespace Orvanta::Core::Data
