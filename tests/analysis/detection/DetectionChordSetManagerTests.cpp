/*
 * Tests how detected chords are saved as chord sets, on the spot and on a background thread, and
 * how a saved set is loaded back. The fixtures note each saved set in `saved`, whichever manager
 * reports it. The background tests build a second manager on the same track and library, with a
 * write function that promises can hold back or that fails, so that a test can look at the state
 * before, during and after a write. Sets saved in the background are reported through the message
 * loop, which the tests pump by hand.
 */
#include "analysis/detection/DetectionFixture.h"

#include "core/data/chord_sets/ChordSetXml.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/sequencer/base/PacedSteps.h"
#include "plugin/DataFolders.h"
#include "support/FullDisk.h"
#include "support/MessageLoop.h"

#include <future>
#include <set>
#include <thread>

#include <gtest/gtest.h>

namespace juce
{
// Declared by hand, as a loop that counts passes has to run one message at a time. With true it
// does not wait for a message, and a result of false means that none ran.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace Orvanta::Plugin
{
namespace
{
using namespace Orvanta::Testing;
using SaveResult = DetectionChordSetManager::SaveResult;

class DetectionChordSets : public testing::Test, public DetectionFixture, public DetectionChordSetManager::Observer
{
protected:
    void detectionSaved(const juce::Uuid& uuid) override { saved.push_back(uuid); }

    // Looks the set up in the library, so a null pointer means either that nothing was saved or
    // that the library does not list what was.
    Core::Data::ChordSetPtr lastSaved() const
    {
        return saved.empty() ? nullptr : processor->getChordSetLibrary().findChordSet(saved.back());
    }

    std::vector<juce::Uuid> saved;
    Core::Sequencer::ScopedObserver<DetectionChordSets, DetectionChordSetManager> observer { *this, manager };
};

TEST_F(DetectionChordSets, SavesAChangedDetectionUnderTheTimeAndNumbersASecondInTheSameMinute)
{
    EXPECT_EQ(manager.saveCurrentDetectionToChordSets(), SaveResult::nothingToSave);

    const auto before = juce::Time::getCurrentTime();
    detect({ cMajor, gMajor });
    EXPECT_EQ(manager.saveCurrentDetectionToChordSets(), SaveResult::saved);
    EXPECT_EQ(manager.saveCurrentDetectionToChordSets(), SaveResult::nothingToSave);

    detect({ aMinor });
    EXPECT_EQ(manager.saveCurrentDetectionToChordSets(), SaveResult::saved);

    ASSERT_EQ(saved.size(), 2u);
    const auto set = lastSaved();
    ASSERT_NE(set, nullptr);
    // A save takes the whole track, not just what is new: two chords from before and one since.
    EXPECT_EQ(set->voicings.size(), 3u);

    const auto folder = getDetectionFolder();
    // Taken after both saves: if it shows the same minute as `before`, both fell in that minute
    // and the second must carry a number.
    const auto after = juce::Time::getCurrentTime();

    if (after.formatted("%H:%M") == before.formatted("%H:%M"))
    {
        const auto stem = before.formatted("Detection_%Y-%m-%d_%H-%M");
        // The number follows a space in the set's name, but joins the file's name without one.
        EXPECT_EQ(set->name, before.formatted("Detection %d/%m/%Y %H:%M") + " (1)");
        EXPECT_TRUE(folder.getChildFile(stem + ".xml").existsAsFile());
        EXPECT_TRUE(folder.getChildFile(stem + "(1).xml").existsAsFile());
    }
    else
    {
        // The minute changed between the saves, so the second may have a name of its own.
        const auto name = after.formatted("Detection %d/%m/%Y %H:%M");
        EXPECT_TRUE(set->name == name || set->name == before.formatted("Detection %d/%m/%Y %H:%M") + " (1)")
            << set->name;
    }
}

TEST_F(DetectionChordSets, AnObserverThatSavesAgainFindsNothingLeftToSave)
{
    struct SavesAgain final : DetectionChordSetManager::Observer
    {
        explicit SavesAgain(DetectionChordSetManager& toSave) : manager(toSave) {}

        void detectionSaved(const juce::Uuid&) override
        {
            // Runs inside the outer save, before that has returned. If the detection still counted
            // as pending here, each save would notify again and the calls could go on without end.
            results.push_back(manager.saveCurrentDetectionToChordSets());
        }

        DetectionChordSetManager& manager;
        std::vector<SaveResult> results;
    } again(manager);

    const Core::Sequencer::ScopedObserver<SavesAgain, DetectionChordSetManager> observation(again, manager);
    detect({ cMajor, gMajor });

    EXPECT_EQ(manager.saveCurrentDetectionToChordSets(), SaveResult::saved);
    EXPECT_EQ(again.results, std::vector { SaveResult::nothingToSave });
    EXPECT_EQ(processor->getChordSetLibrary().getDetectionSets().size(), 1u);
}

TEST_F(DetectionChordSets, AFailedSaveKeepsTheDetectionPendingAndTellsTheUser)
{
    detect({ cMajor, gMajor });

    {
        // The disk is full only within this block, so the save after it can succeed.
        const FullDisk full(16);
        EXPECT_EQ(manager.saveCurrentDetectionToChordSets(), SaveResult::failed);
    }

    EXPECT_TRUE(manager.isPending());
    EXPECT_EQ(clips().size(), 2u);
    EXPECT_EQ(processor.warnings, juce::StringArray { DetectionChordSetManager::saveFailureTitle });
    EXPECT_TRUE(saved.empty());

    EXPECT_EQ(manager.saveCurrentDetectionToChordSets(), SaveResult::saved);
    EXPECT_FALSE(manager.isPending());
}

/** A manager of the processor's detection track of its own, which writes files as it is told. */
class BackgroundSaves : public DetectionChordSets
{
protected:
    using WriteFile = std::function<juce::Result(const juce::XmlElement&, const juce::File&)>;

    // Like the fixture's own `manager`, the new one follows the processor's detection track, so a
    // detection is pending in both and each saves it for itself. Its warnings go to `warnings`,
    // not to the processor's, and its requests for a key search do nothing.
    std::unique_ptr<DetectionChordSetManager> makeManager(WriteFile writeFile)
    {
        auto made = std::make_unique<DetectionChordSetManager>(DetectionChordSetManager::Services {
            .undoManager = processor->getUndoManager(),
            .chordSets = processor->getChordSetLibrary(),
            .parameters = processor->getParameterManager(),
            .getAnalyseArrangement = [this] { return processor->getAnalyseArrangement(); },
            .getDetectionFolder = [] { return getDetectionFolder(); },
            .requestAnalyseDetection = [] {},
            .showWarning = [this](const juce::String& title, const juce::String&) { warnings.add(title); },
            .writeFile = std::move(writeFile) });

        made->reattachToArrangement();
        observation.emplace(*this, *made);
        return made;
    }

    /** One whose writes wait until `release` is set. */
    std::unique_ptr<DetectionChordSetManager> makeManagerHeldUntilReleased()
    {
        // A std::function must be copyable, hence the shared future, which also lets several
        // writes wait for one release. A promise gives out its future once, so a test can make
        // only one manager of either held kind.
        return makeManager(
            [released = release.get_future().share()](const juce::XmlElement& xml, const juce::File& file)
            {
                // A save that waited for its write would fail here after a while rather than hang.
                released.wait_for(std::chrono::seconds(5));
                return Core::Data::ChordSetXml::write(xml, file);
            });
    }

    /** One whose writes wait for `write` to be set, and then, with the file in the folder, for `release`. */
    std::unique_ptr<DetectionChordSetManager> makeManagerHeldAroundTheWrite()
    {
        // Good for one write only: setting `written` a second time would throw.
        return makeManager(
            [this, writing = write.get_future().share(),
             released = release.get_future().share()](const juce::XmlElement& xml, const juce::File& file)
            {
                writing.wait_for(std::chrono::seconds(5));
                const auto result = Core::Data::ChordSetXml::write(xml, file);
                written.set_value();
                released.wait_for(std::chrono::seconds(5));
                return result;
            });
    }

    Core::Data::ChordSets& library = processor->getChordSetLibrary();
    juce::StringArray warnings;
    // `write` lets a held write begin, `release` lets it go on or return, and `written` is set by
    // the writer for the test to wait on.
    std::promise<void> release, write, written;
    std::optional<Core::Sequencer::ScopedObserver<DetectionChordSets, DetectionChordSetManager>> observation;
};

TEST_F(BackgroundSaves, WriteTheFileWhileTheProgramGoesOnAndListTheSetOnceItIsWritten)
{
    const auto own = makeManagerHeldUntilReleased();

    detect({ cMajor, gMajor });
    own->saveCurrentDetectionInBackground();

    EXPECT_TRUE(own->isSavingInBackground());
    // The detection stops being pending as soon as the save starts, not once the file exists, so
    // this alone does not tell that a set has reached the disk.
    EXPECT_FALSE(own->isPending());
    EXPECT_TRUE(saved.empty());

    release.set_value();
    ASSERT_TRUE(pumpUntil([&] { return !saved.empty(); }));
    EXPECT_FALSE(own->isSavingInBackground());
    ASSERT_NE(lastSaved(), nullptr);
    EXPECT_EQ(lastSaved()->voicings.size(), 2u);
    EXPECT_TRUE(lastSaved()->file.existsAsFile());
}

TEST_F(BackgroundSaves, TheSetIsListedAndAnsweredInPassesOfTheMessageLoopOfTheirOwn)
{
    // The file is written during a step of other long work, as a step of the key search that the same file's end set
    // off: the listing, and the Browse list that answers it, would add their time to that step's pass.
    const auto own = makeManagerHeldAroundTheWrite();
    // A pass is one dispatched message, numbered from 0; -1 stands for a step that has not run.
    int pass = 0, passOfStep = -1;
    Core::PacedSteps otherWork { std::chrono::milliseconds(8), [&]
                                 {
                                     passOfStep = pass;
                                     // Both promises are set here so that the write begins and
                                     // ends within this one step. The writer's news is then
                                     // already waiting when the step is over, the moment at which
                                     // the listing could most easily slip into the same pass.
                                     write.set_value();
                                     release.set_value();
                                     written.get_future().wait();

                                     // Until the writer's thread has said that the file is written.
                                     std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                 } };

    detect({ cMajor, gMajor });
    own->saveCurrentDetectionInBackground();
    otherWork.schedule();

    // The Browse list answers the set with work that grows with it: the answer comes in a pass after the listing's.
    std::optional<int> passOfListing, passOfAnswer;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);

    while (!passOfAnswer && std::chrono::steady_clock::now() < giveUp)
    {
        const auto dispatched = juce::dispatchNextMessageOnSystemQueue(true);

        // Read after a message has run and before `pass` goes up, so the number is that of the
        // message that did the work.
        if (!passOfListing && !own->isSavingInBackground())
            passOfListing = pass;

        if (!saved.empty())
            passOfAnswer = pass;

        // An idle turn is not a pass; the short sleep leaves the processor to the writer's thread.
        if (dispatched)
            ++pass;
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    ASSERT_TRUE(passOfListing.has_value() && passOfAnswer.has_value());
    EXPECT_GT(*passOfListing, passOfStep);
    EXPECT_GT(*passOfAnswer, *passOfListing);
    EXPECT_NE(lastSaved(), nullptr);
}

TEST_F(BackgroundSaves, WhatWaitedForTheSaveRunsInPassesOfItsOwnBesideOtherLongWork)
{
    // The next file, asked for while the set was written, beside the key search that the last file's end set off,
    // whose steps the views answer at length: what begins the file, and the Browse list's answer that comes with it,
    // would add their time to such a step's pass. Where they come depends on the clock: many rounds.
    for (int round = 0; round < 30; ++round)
    {
        // A promise can be set only once, so each round needs its own rather than the fixture's
        // `release`.
        std::promise<void> released;
        const auto own = makeManager(
            [writable = released.get_future().share()](const juce::XmlElement& xml, const juce::File& file)
            {
                writable.wait_for(std::chrono::seconds(5));
                return Core::Data::ChordSetXml::write(xml, file);
            });

        int pass = 0;
        std::vector<int> passesOfSteps;
        std::optional<int> passOfThen, passOfAnswer;
        // The loop below takes a filled `saved` as the sign of the answer, so the last round's
        // entry must go.
        saved.clear();

        // Until a few steps after the answer.
        std::optional<Core::PacedSteps> otherWork;
        // Made in two steps because its own callback has to name it to schedule the next step.
        otherWork.emplace(std::chrono::milliseconds(4),
                          [&]
                          {
                              passesOfSteps.push_back(pass);
                              // Stands for the views' answer to a step: a message that holds up
                              // the loop for 20 ms.
                              juce::MessageManager::callAsync(
                                  [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });

                              // With the answer in pass 10 and the callback run, steps in passes
                              // 11 and 13 schedule another, and one in pass 14 is the last.
                              if (!passOfThen || !passOfAnswer || passesOfSteps.back() < *passOfAnswer + 4)
                                  otherWork->schedule();
                          });

        detect({ round % 2 == 0 ? cMajor : aMinor });
        own->saveCurrentDetectionInBackground();
        ASSERT_TRUE(own->saveCurrentDetectionThen([&] { passOfThen = pass; }));
        otherWork->schedule();
        // Released only now, so that the write ends while the other work is scheduled and the
        // callback is already waiting.
        released.set_value();

        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);

        while (otherWork->isScheduled() && std::chrono::steady_clock::now() < giveUp)
        {
            const auto dispatched = juce::dispatchNextMessageOnSystemQueue(true);

            if (!passOfAnswer && !saved.empty())
                passOfAnswer = pass;

            if (dispatched)
                ++pass;
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }

        ASSERT_TRUE(passOfThen.has_value() && passOfAnswer.has_value()) << "round " << round;
        const auto sharesAPass = [&](int passOfWork)
        { return std::find(passesOfSteps.begin(), passesOfSteps.end(), passOfWork) != passesOfSteps.end(); };
        EXPECT_FALSE(sharesAPass(*passOfThen)) << "round " << round << ", pass " << *passOfThen;
        EXPECT_FALSE(sharesAPass(*passOfAnswer)) << "round " << round << ", pass " << *passOfAnswer;
        pumpPendingMessages();
    }
}

TEST_F(BackgroundSaves, WhatFollowsASaveBeingWrittenWaitsForItWithoutHoldingUpTheProgram)
{
    // Atomic because the writer's thread counts while the test's thread reads.
    std::atomic<int> numWritten { 0 };
    const auto own = makeManager(
        [&, released = release.get_future().share()](const juce::XmlElement& xml, const juce::File& file)
        {
            // A call that waited for the write would go on here after a while rather than hang.
            released.wait_for(std::chrono::seconds(5));
            const auto result = Core::Data::ChordSetXml::write(xml, file);
            ++numWritten;
            return result;
        });

    detect({ cMajor, gMajor });
    own->saveCurrentDetectionInBackground();

    // A take that ends meanwhile is saved after it, and a new file to detect begins after both.
    detect({ aMinor });
    // Asked for while the first write is still held, so this save has to queue behind it.
    own->saveCurrentDetectionInBackground();
    std::size_t savedWhenRun = 0;
    auto numRun = 0;
    EXPECT_TRUE(own->saveCurrentDetectionThen(
        [&]
        {
            ++numRun;
            savedWhenRun = saved.size();
        }));

    EXPECT_EQ(numWritten, 0) << "each call returned while the write was held";
    EXPECT_EQ(numRun, 0);
    EXPECT_TRUE(own->hasWorkWaitingForTheSave());

    release.set_value();
    ASSERT_TRUE(pumpUntil([&] { return numRun > 0; }));
    EXPECT_EQ(numRun, 1);
    // Both sets had been reported when the callback ran, not just the one being written when it
    // was asked for.
    EXPECT_EQ(savedWhenRun, 2u);
    EXPECT_FALSE(own->hasWorkWaitingForTheSave());
    ASSERT_NE(lastSaved(), nullptr);
    EXPECT_EQ(lastSaved()->voicings.size(), 3u);
    EXPECT_FALSE(own->isPending());
}

TEST_F(BackgroundSaves, WhatFollowsASaveBeingWrittenStillRunsAfterTheDetectionsAreDeleted)
{
    const auto own = makeManagerHeldUntilReleased();

    detect({ cMajor, gMajor });
    own->saveCurrentDetectionInBackground();
    auto numRun = 0;
    EXPECT_TRUE(own->saveCurrentDetectionThen([&] { ++numRun; }));

    // Empties the track but leaves the waiting callback in place, which still runs once after the
    // release.
    own->resetDetection();
    EXPECT_TRUE(own->hasWorkWaitingForTheSave());

    release.set_value();
    ASSERT_TRUE(pumpUntil([&] { return numRun > 0; }));
    EXPECT_EQ(numRun, 1);
}

TEST_F(BackgroundSaves, WhatFollowsASaveThatFailsInTheBackgroundNeverRuns)
{
    const auto own =
        makeManager([](const juce::XmlElement&, const juce::File&) { return juce::Result::fail("The disk is full."); });

    detect({ cMajor, gMajor });
    own->saveCurrentDetectionInBackground();
    auto numRun = 0;
    own->saveCurrentDetectionThen([&] { ++numRun; });

    ASSERT_TRUE(pumpUntil([&] { return !own->isSavingInBackground(); }));
    // Gives a callback that was posted late the chance to run, so that 0 below means it was
    // dropped.
    pumpPendingMessages();
    EXPECT_EQ(numRun, 0);
    // The start of the save had cleared this. The failure sets it again, with the clips still
    // there, so the detection can be saved once more.
    EXPECT_TRUE(own->isPending());
    EXPECT_EQ(warnings, juce::StringArray { DetectionChordSetManager::saveFailureTitle });
    EXPECT_EQ(clips().size(), 2u);
}

TEST_F(BackgroundSaves, TwoInstancesThatSaveInTheSameMinuteKeepBothDetections)
{
    const auto other = makeManagerHeldUntilReleased();

    // The other instance's file is still being written when this one names its own.
    detect({ cMajor, gMajor });
    other->saveCurrentDetectionInBackground();
    // Both managers see the same pending track. The first name is already held by a file in the
    // folder, so this save has to take another, although the other write has not begun.
    EXPECT_EQ(manager.saveCurrentDetectionToChordSets(), SaveResult::saved);
    release.set_value();
    ASSERT_TRUE(pumpUntil([&] { return saved.size() == 2; }));

    const auto files = getDetectionFolder().findChildFiles(juce::File::findFiles, false, "*.xml");
    EXPECT_EQ(files.size(), 2);

    // Reads the sets back from the disk: finding both there shows that neither file replaced the
    // other.
    library.loadFolder(Core::Data::ChordSets::FolderKind::Detection, getDetectionFolder());

    for (const auto& uuid : saved)
        EXPECT_NE(library.findChordSet(uuid), nullptr) << uuid.toString();
}

TEST_F(BackgroundSaves, AReadOfTheFolderWhileTheFileIsWrittenReadsNoSetAgain)
{
    detect({ aMinor });
    ASSERT_EQ(manager.saveCurrentDetectionToChordSets(), SaveResult::saved);
    // Kept to compare pointers at the end, since a set that was read again would be a new object.
    const auto earlier = library.findChordSet(saved.back());
    ASSERT_NE(earlier, nullptr);

    const auto own = makeManagerHeldAroundTheWrite();
    detect({ cMajor, gMajor });
    own->saveCurrentDetectionInBackground();

    // As the folder's watcher reports them: the empty file that holds the save's name, then the written one.
    EXPECT_FALSE(library.refreshDetectionFolder(getDetectionFolder()));
    write.set_value();
    written.get_future().wait();
    // The file is complete here, but the manager has not listed it yet. False means that the read
    // left the list as it was, so the set does not appear ahead of its save.
    EXPECT_FALSE(library.refreshDetectionFolder(getDetectionFolder()));

    release.set_value();
    ASSERT_TRUE(pumpUntil([&] { return saved.size() == 2; }));

    // Listed from what the save wrote, with the set before it as the first read made it.
    EXPECT_EQ(library.findChordSet(saved.front()).get(), earlier.get());
    ASSERT_EQ(library.getDetectionSets().size(), 2u);
    ASSERT_NE(lastSaved(), nullptr);
    EXPECT_EQ(lastSaved()->voicings.size(), 3u);
    EXPECT_FALSE(library.refreshDetectionFolder(getDetectionFolder()));
}

TEST_F(BackgroundSaves, AnotherFileThatArrivesWhileTheFileIsWrittenIsReadAndEachSetListedOnce)
{
    detect({ aMinor });
    ASSERT_EQ(manager.saveCurrentDetectionToChordSets(), SaveResult::saved);

    const auto own = makeManagerHeldAroundTheWrite();
    detect({ cMajor, gMajor });
    own->saveCurrentDetectionInBackground();
    write.set_value();
    written.get_future().wait();

    // Another instance's detection, or one that the user copied in.
    const auto copied = library.copyChordSetFile(library.findChordSet(saved.front())->file,
                                                 getDetectionFolder().getChildFile("Detection_2001-01-01_00-00.xml"),
                                                 { .freshUuid = true });
    // The fresh uuid makes the copy a set of its own beside the one it was copied from.
    ASSERT_TRUE(copied.has_value());
    EXPECT_TRUE(library.refreshDetectionFolder(getDetectionFolder()));
    EXPECT_NE(library.findChordSet(*copied), nullptr);
    // The earlier set and the copy; the one whose write has not returned is not counted.
    EXPECT_EQ(library.getDetectionSets().size(), 2u);

    release.set_value();
    ASSERT_TRUE(pumpUntil([&] { return saved.size() == 2; }));

    std::set<juce::Uuid> uuids;

    for (const auto& set : library.getDetectionSets())
        uuids.insert(set->uuid);

    // Counted as well as compared by uuid, since a std::set would hide one that is listed twice.
    EXPECT_EQ(library.getDetectionSets().size(), 3u);
    EXPECT_EQ(uuids, (std::set { saved.front(), saved.back(), *copied }));
}

TEST_F(BackgroundSaves, AManagerThatGoesWhileItsFileIsWrittenLeavesTheSetToTheFoldersNextRead)
{
    // An empty function leaves the manager to write the file in its own way.
    auto own = makeManager({});
    detect({ cMajor, gMajor });
    own->saveCurrentDetectionInBackground();
    // Holds however fast the write is: no message has run that could report its end.
    ASSERT_TRUE(own->isSavingInBackground());

    observation.reset();
    own.reset();
    // True because the read found a set that was not listed yet: the file outlived its manager.
    EXPECT_TRUE(library.refreshDetectionFolder(getDetectionFolder()));
    ASSERT_EQ(library.getDetectionSets().size(), 1u);
    EXPECT_EQ(library.getDetectionSets().front()->voicings.size(), 2u);
}

TEST_F(BackgroundSaves, ASaveThatFailsAsTheProgramEndsGivesItsNameBack)
{
    auto own =
        makeManager([](const juce::XmlElement&, const juce::File&) { return juce::Result::fail("The disk is full."); });

    detect({ cMajor, gMajor });
    own->saveCurrentDetectionInBackground();
    ASSERT_TRUE(own->isSavingInBackground());

    // Gone before the message thread heard how the write went.
    observation.reset();
    own.reset();
    // The save had put a file there to hold its name. It has to go with the manager, or an empty
    // file would stay in the folder.
    EXPECT_TRUE(getDetectionFolder().findChildFiles(juce::File::findFiles, false, "*.xml").isEmpty());
}

TEST_F(BackgroundSaves, ASaveThatFollowsAFailedOneKeepsTheTrackAndTellsTheUserOnce)
{
    // What the save would have written, and where.
    std::unique_ptr<juce::XmlElement> unwritten;
    juce::File unwrittenFile;
    const auto own = makeManager(
        [&](const juce::XmlElement& xml, const juce::File& file)
        {
            unwritten = std::make_unique<juce::XmlElement>(xml);
            unwrittenFile = file;
            return juce::Result::fail("The disk is full.");
        });

    detect({ cMajor, gMajor });
    own->saveCurrentDetectionInBackground();

    // As a new file to detect asks, before the track is cleared for it.
    EXPECT_EQ(own->saveCurrentDetectionToChordSets(), SaveResult::failed);
    EXPECT_TRUE(own->isPending());
    // One entry for the failure in the background and the failed call after it together.
    EXPECT_EQ(warnings, juce::StringArray { DetectionChordSetManager::saveFailureTitle });
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(clips().size(), 2u);

    // Neither the save in the background nor one on the spot leaves the name it took behind.
    EXPECT_EQ(own->saveCurrentDetectionToChordSets(), SaveResult::failed);
    EXPECT_TRUE(getDetectionFolder().findChildFiles(juce::File::findFiles, false, "*.xml").isEmpty());

    // Nor does the folder pass over a file that comes later under that name.
    ASSERT_NE(unwritten, nullptr);
    // This write goes past the manager, as another program's would, and puts a complete file under
    // the name that the failed save had used.
    ASSERT_TRUE(Core::Data::ChordSetXml::write(*unwritten, unwrittenFile).wasOk());
    // A name still marked as being written would make this read skip the file and return false.
    EXPECT_TRUE(library.refreshDetectionFolder(getDetectionFolder()));
    EXPECT_EQ(library.getDetectionSets().size(), 1u);
}

TEST_F(DetectionChordSets, PendingFollowsTheClipsOfTheTrack)
{
    detect({ cMajor, gMajor });
    manager.saveCurrentDetectionToChordSets();

    detection.deleteClip(clips().front(), {});
    // Pending again because the track no longer matches the saved set; once the last clip is gone
    // there is nothing to save.
    EXPECT_TRUE(manager.isPending());
    detection.deleteClip(clips().front(), {});
    EXPECT_FALSE(manager.isPending());

    detect({ cMajor, gMajor });
    const auto undoSteps = processor->getUndoManager().getUndoDescriptions().size();
    manager.resetDetection();
    EXPECT_TRUE(clips().empty());
    EXPECT_FALSE(manager.isPending());
    EXPECT_EQ(processor->getUndoManager().getUndoDescriptions().size(), undoSteps);
}

TEST_F(DetectionChordSets, ReloadsASavedSetAndLaysItOutByTheChordDuration)
{
    detect({ cMajor, gMajor, aMinor });
    manager.saveCurrentDetectionToChordSets();
    manager.resetDetection();
    // Set before the reload, which lays the clips out by it. A duration of 1.0 comes to 960 in the
    // track's time, so 2.0 puts the three clips at 0, 1920 and 3840.
    manager.setChordDurationInPpq(2.0);

    manager.reloadDetectionChordSet(saved.at(0));
    EXPECT_FALSE(manager.isPending());

    const auto& track = *detection.getMasterTrack();
    const auto placements = [&]
    {
        std::vector<std::pair<double, double>> all;

        for (const auto uid : clips())
            all.emplace_back(track.getClipStart(uid), track.getClipLength(uid));

        return all;
    };

    using Placements = std::vector<std::pair<double, double>>;
    EXPECT_EQ(placements(), (Placements { { 0, 1920 }, { 1920, 1920 }, { 3840, 1920 } }));

    manager.setChordDurationInPpq(1.0);
    EXPECT_EQ(placements(), (Placements { { 0, 960 }, { 960, 960 }, { 1920, 960 } }));

    // A null uuid and a freshly made one: neither names a set, so the track must stay as it was.
    for (const auto& unknown : { juce::Uuid::null(), juce::Uuid() })
        manager.reloadDetectionChordSet(unknown);

    EXPECT_EQ(clips().size(), 3u);
}

TEST_F(DetectionChordSets, EndingDetectionRecordingSavesTheDetection)
{
    detect({ cMajor });
    processor.set(ParameterIds::detectRecording, 1);
    // Starting to record saves nothing, although a detection is pending; the end of the recording
    // does, by way of the message loop.
    EXPECT_TRUE(saved.empty());

    processor.set(ParameterIds::detectRecording, 0);
    EXPECT_TRUE(pumpUntil([&] { return !saved.empty(); }));
}
} // namespace
} // namespace Orvanta::Plugin
