/*
 * Drives the save dialog for chord sets with scripted answers in place of a real window. A script
 * installed for the current scope receives each request and returns the chosen files, and the
 * fixture's launch() then pumps the message loop so that the callback can deliver them. The tests
 * read three things: what the dialog was asked, which files reached the callback, and which
 * folders exist on disk afterwards. The last test goes through the alert for a failed write
 * instead, which needs an open editor.
 */
#include "ui/utility/files/ChordSetFileChooser.h"

#include "platform/FileChooser.h"
#include "plugin/DataFolders.h"
#include "plugin/presets/PresetManager.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace Orvanta::Testing;
using Platform::FileChooser;
namespace ChordSetFileChooser = UI::Utility::ChordSetFileChooser;

/** Answers every dialog with one file, or cancels it, and remembers what was asked. */
class ScriptedDialogs
{
public:
    // Without an argument the answer stays an empty juce::File, which the script below turns into
    // a cancel.
    explicit ScriptedDialogs(juce::File answerToGive = {}) : answer(std::move(answerToGive)) {}

    std::vector<FileChooser::Request> requests;

private:
    juce::File answer;
    // Must stay the last member: the lambda captures this and uses requests and answer, so both
    // have to be built before the script is installed and destroyed after it is gone.
    FileChooser::ScopedScript script { [this](const FileChooser::Request& request)
                                       {
                                           requests.push_back(request);
                                           return answer == juce::File() ? juce::Array<juce::File> {}
                                                                         : juce::Array<juce::File> { answer };
                                       } };
};

class ChordSetSaveDialog : public testing::Test
{
protected:
    // Returns the files handed to the callback, so an empty vector means it was not called. The
    // callback holds a reference to the local vector, hence the messages are pumped before the
    // function returns.
    std::vector<juce::File> launch()
    {
        std::vector<juce::File> chosen;
        ChordSetFileChooser::launchSaveDialog(*processor, chooser,
                                              [&chosen](const juce::File& file) { chosen.push_back(file); });
        pumpPendingMessages();
        return chosen;
    }

    TestProcessor processor;
    FileChooser chooser;
    const juce::File target = Plugin::getChordSetsFolder().getChildFile("Mine.xml");
};

TEST_F(ChordSetSaveDialog, OpensInTheDefaultFolderWithoutAPresetAndHandsOverTheChoice)
{
    ScriptedDialogs dialogs(target);

    EXPECT_EQ(launch(), std::vector { target });

    ASSERT_EQ(dialogs.requests.size(), 1u);
    const auto& request = dialogs.requests.front();
    EXPECT_EQ(request.title, "Please select the location to save the chord set");
    // No preset has been saved or loaded here, so the location falls back to the name "Default".
    EXPECT_EQ(request.initialLocation, Plugin::getChordSetsFolder().getChildFile("Default"));
    EXPECT_EQ(request.patterns, "*.xml");
    EXPECT_EQ(request.flags, 134);
}

TEST_F(ChordSetSaveDialog, OpensInTheFolderOfTheCurrentPresetAndMakesIt)
{
    const auto presetFile = Plugin::getUserPresetsFolder().getChildFile("Night Drive.o3p");
    ASSERT_TRUE(processor->getPresetManager().savePreset(presetFile, PresetManager::MakeCurrent::yes));
    const auto folder = Plugin::getChordSetsFolder().getChildFile("Night Drive");
    // Guards the test: a folder left from before would make the checks below pass without the
    // dialog code having made anything.
    ASSERT_FALSE(folder.exists());
    const auto saved = folder.getChildFile("Mine.xml");
    bool madeWhenAsked = false;
    const FileChooser::ScopedScript dialog(
        [&](const FileChooser::Request& request)
        {
            // Looks at the disk while the dialog is being asked. Checking only afterwards could
            // not tell whether the folder was there in time to be the initial location.
            madeWhenAsked = request.initialLocation == folder && folder.isDirectory();
            return juce::Array { saved };
        });

    EXPECT_EQ(launch(), std::vector { saved });
    EXPECT_TRUE(madeWhenAsked);
    EXPECT_TRUE(folder.isDirectory()) << "the chosen file goes there";
}

TEST_F(ChordSetSaveDialog, ACancelRemovesTheFolderItMadeAndKeepsOneThatWasThere)
{
    const auto presetFile = Plugin::getUserPresetsFolder().getChildFile("AmberTest.o3p");
    ASSERT_TRUE(processor->getPresetManager().savePreset(presetFile, PresetManager::MakeCurrent::yes));
    const auto folder = Plugin::getChordSetsFolder().getChildFile("AmberTest");

    // The first pass starts without the folder and expects it to be gone after the cancel. The
    // second makes it beforehand and expects it to stay, so a cancel may remove only what the
    // launch itself created.
    for (const auto wasThere : { false, true })
    {
        ASSERT_TRUE(folder.deleteRecursively());
        if (wasThere)
            ASSERT_TRUE(folder.createDirectory());

        bool shownWhenAsked = false;
        const FileChooser::ScopedScript cancel(
            [&](const FileChooser::Request&)
            {
                shownWhenAsked = folder.isDirectory();
                return juce::Array<juce::File>();
            });

        EXPECT_TRUE(launch().empty());
        EXPECT_TRUE(shownWhenAsked) << wasThere;
        EXPECT_EQ(folder.isDirectory(), wasThere) << wasThere;
    }
}

TEST_F(ChordSetSaveDialog, CancellingOrAReplacedDialogCallsNothing)
{
    {
        // The inner block ends the cancelling script before the answering one below is installed.
        ScriptedDialogs cancelled;
        EXPECT_TRUE(launch().empty());
        EXPECT_EQ(cancelled.requests.size(), 1u);
    }

    ScriptedDialogs dialogs(target);
    // Each callback leaves its own number. Both launches share one chooser and happen before any
    // message is pumped, so the second takes the place of the first and only 2 is recorded.
    std::vector<int> calls;
    ChordSetFileChooser::launchSaveDialog(*processor, chooser, [&calls](const juce::File&) { calls.push_back(1); });
    ChordSetFileChooser::launchSaveDialog(*processor, chooser, [&calls](const juce::File&) { calls.push_back(2); });
    pumpPendingMessages();
    EXPECT_EQ(calls, std::vector { 2 });
}

TEST_F(ChordSetSaveDialog, OpensNoDialogWhenTheFolderCannotBeMade)
{
    const auto blocked = Plugin::getChordSetsFolder().getChildFile("Default");
    ASSERT_TRUE(blocked.deleteRecursively());
    // A plain file now occupies the path, so a directory of that name cannot be created.
    ASSERT_TRUE(blocked.replaceWithText("a file where the folder should be"));
    ScriptedDialogs dialogs(target);

    EXPECT_TRUE(launch().empty());
    // An empty result alone would also fit a cancelled dialog; the empty request list shows that
    // none was opened.
    EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(ChordSetSaveDialog, TellsOfAFailedWriteInAnAlert)
{
    const std::unique_ptr<juce::AudioProcessorEditor> editor { processor->createEditorIfNeeded() };
    const Orvanta::Testing::TestWindow window { *editor }; // an alert takes the keyboard focus when it opens
    ChordSetFileChooser::makeSavingChordSetFailedAlertWindow(*processor);

    auto& modal = *juce::ModalComponentManager::getInstance();
    // The alert is awaited, not expected at once, because it may open only when messages are
    // handled.
    ASSERT_TRUE(pumpUntil([&] { return modal.getNumModalComponents() > 0; }));
    auto* alert = dynamic_cast<juce::AlertWindow*>(modal.getModalComponent(0));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getName(), "Failed to create Chord Set XML file");
    EXPECT_EQ(alert->getNumButtons(), 1);
    alert->exitModalState(0);
    // Waits for the alert to be gone, so that no modal component is left when the window and
    // editor are destroyed or the next test begins.
    EXPECT_TRUE(pumpUntil([&] { return modal.getNumModalComponents() == 0; }));
}
} // namespace
