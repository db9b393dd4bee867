/*
 * Covers the life of a plugin instance: what a fresh one contains, which parameters it shows the
 * host, and how it behaves when destroyed with work pending or when run from a host's thread. It
 * also checks that a later instance converts favourites stored under older ids. Most tests use
 * TestProcessor, while those about the bare processor build a PluginAudioProcessor directly. Work
 * that is posted to the message thread runs only when a test pumps the loop, which decides the
 * order of the steps.
 */
#include "core/AppConstants.h"
#include "core/data/expressions/ExpressionSets.h"
#include "platform/Folders.h"
#include "plugin/DataFolders.h"
#include "plugin/preferences/FavoritesManager.h"
#include "support/TestProcessor.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvanta::Plugin
{
using namespace Testing;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

TEST(ProcessorLife, StartsWithSixArrangementsThreeGlobalTransformsAndNoHistory)
{
    TestProcessor processor;

    std::vector<std::string> found;
    for (const auto& [uid, arrangement] : processor.project.getArrangements())
        found.push_back(arrangement->getIdentifier() + "/" + arrangement->getMasterTrack()->getName());

    // The rows of the Create page follow.
    found.resize(6);
    // The order counts here as well as the names. Had there been fewer than six arrangements, the
    // resize would have padded the list with empty strings, and this would fail.
    EXPECT_THAT(found, ElementsAre("arrange/Main Track", "chord_set/Chord Set", "scale_chord_set/Scale Track",
                                   "preview/Preview Track", "c05preview/CO5 Preview Track", "analyse/Analyse Track"));
    EXPECT_EQ(processor.project.getGlobalTransformUids().size(), 3u);
    EXPECT_FALSE(processor.undoManager.canUndo());

    for (const auto* folder : { "Presets/User", "ChordSets", "Detection" })
        EXPECT_TRUE(Platform::dataFolder().getChildFile(folder).isDirectory()) << folder;

    EXPECT_FALSE(getDefaultStateFile().getParentDirectory().exists());
}

TEST(ProcessorLife, ShowsTheHostThirteenParametersWithTheBypassFirst)
{
    const PluginAudioProcessor processor;
    const auto& shown = processor.getParameters();

    ASSERT_EQ(shown.size(), 13);
    EXPECT_EQ(shown.getFirst(), processor.getBypassParameter());
    EXPECT_EQ(shown.getLast(), processor.getParameterManager().getParameter("bind_zone"));
}

TEST(ProcessorLife, DropsWhatIsStillPostedWhenItGoes)
{
    struct Listener final : PluginAudioProcessor::Observer
    {
        void onStateRestored() override { ++restores; }
        int restores = 0;
    } listener;

    // Held in an optional so that the processor can be destroyed in the middle of the test, while
    // the listener and its registration live on.
    std::optional<TestProcessor> processor(std::in_place);
    const Core::Sequencer::ScopedObserver registration(listener, **processor);
    const auto state = processor->save();

    processor->restore(state);
    EXPECT_EQ(listener.restores, 1);

    (*processor)->getParameterManager().setValue(ParameterIds::globalMotionPower, 1.0f);
    processor->runBlock();
    (*processor)->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    // Destroyed before the loop is pumped, so the restore just handed over is still pending.
    // Pumping afterwards would deliver whatever outlived the processor, and the count must stay at
    // 1.
    processor.reset();
    pumpPendingMessages();

    EXPECT_EQ(listener.restores, 1);
    EXPECT_FALSE(registration.isActive());
}

TEST(ProcessorLife, IsMadeSavedAndDestroyedByAHostThreadWhileMessagesFlow)
{
    TestProcessor original;
    original.addChords({ cMajor });
    const auto state = original.save();

    std::atomic<bool> isDone = false;
    // Needs no lock: the host thread alone writes it, and this thread reads it only after the
    // join.
    juce::MemoryBlock savedByHost;

    std::thread hostThread(
        [&]
        {
            for (int round = 0; round < 5; ++round)
            {
                PluginAudioProcessor processor;
                processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
                // getStateInformation appends to what the block holds, so without the reset each
                // round would add its state behind the earlier ones.
                savedByHost.reset();
                processor.getStateInformation(savedByHost);
            }

            isDone = true;
        });

    // This thread has to keep the message loop turning while the other one makes and destroys
    // processors; joining straight away would stop the loop for as long as they run.
    EXPECT_TRUE(pumpUntil([&] { return isDone.load(); }, std::chrono::minutes(2)));
    hostThread.join();

    TestProcessor copy;
    copy.restore(savedByHost);
    EXPECT_EQ(keysAt(render(copy.master()), 0.0), cMajor);
}

TEST(ProcessorLife, RenamesFavouriteMotionsThatWereStoredByTheirPath)
{
    const auto path = [](const juce::StringArray& parts) { return parts.joinIntoString(AppConstants::nameSeparator); };

    const PluginAudioProcessor earlier;
    const auto& rhythm = *earlier.getExpressionLibrary().getSetsOfType(Core::Data::ExpressionType::rhythms).front();
    juce::StringArray rhythmPath { "Expressions", rhythm.folder, rhythm.subfolder, rhythm.optionalFolder, rhythm.name };
    // Folder levels that the rhythm does not use would otherwise leave empty parts in the joined
    // path.
    rhythmPath.removeEmptyStrings();

    for (const auto& id : { path({ "Articulations", "Arpeggio", "Down/Up" }), path({ "Articulations", "Divisi" }),
                            path({ "Articulations", "Strumming", "Fast" }), path(rhythmPath), juce::String("other") })
        earlier.getFavoriteMotions().setFavorite(id, {}, true);

    // The favourites were stored after the first instance had started, so it takes a second one to
    // find and rename them.
    const PluginAudioProcessor later;

    // A motion with a chosen variant gets a number at the end, Divisi has none, and a rhythm is
    // named by its uuid. An id that is no known path, such as "other", stays as it is.
    EXPECT_THAT(later.getFavoriteMotions().getFavorites(),
                UnorderedElementsAre("motion_arpeggioTransform_4", "motion_divisiTransform",
                                     "motion_strummingTransform_3", "motion_rhythmsTransform_" + rhythm.uuid.toString(),
                                     "other"));
}
} // namespace Orvanta::Plugin
