/*
 * Follows notices and questions that come up while nobody can see the editor, and checks that they
 * are shown later. The tests raise them on a processor, open, hide or close an editor around them,
 * and read the alerts through JUCE's modal component manager. Alerts come and go by messages, so
 * the loop is pumped before the tests look for one. That manager serves the whole process, so
 * shownAlert() does not tell by itself which editor an alert belongs to.
 */
#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/StateIds.h"
#include "plugin/DataFolders.h"
#include "plugin/preferences/Preferences.h"
#include "plugin/presets/StateBlock.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "sync/SyncTestKit.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
namespace Keys = AppConstants::PreferenceKeys;

/** An editor of the processor, open in a window, as a host opens it. */
struct OpenEditor
{
    // createEditorIfNeeded() hands over a raw pointer that the caller owns, so it goes straight
    // into the unique_ptr. The window needs a finished editor and is made second.
    explicit OpenEditor(Testing::TestProcessor& processor)
        : editor(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded())), window(*editor)
    {
    }

    // Runs while the editor and the window still exist, so messages already posted are delivered
    // before either goes. Then the window is destroyed first and the editor second.
    ~OpenEditor() { Testing::pumpPendingMessages(); }

    std::unique_ptr<Plugin::PluginEditor> editor;
    Testing::TestWindow window;
};

// Looks at the frontmost modal component alone, so the result is also null when something other
// than an alert is in front.
juce::AlertWindow* shownAlert()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? dynamic_cast<juce::AlertWindow*>(modal->getModalComponent(0)) : nullptr;
}

/** Clicks "Ok" on each alert that the editor shows, until none follows, and gives their titles in that order. */
juce::StringArray answerEveryAlert(const juce::Component& editor)
{
    juce::StringArray titles;

    // Each comes once the one before has been answered, with the messages that this delivers.
    for (Testing::pumpPendingMessages(); auto* alert = shownAlert(); Testing::pumpPendingMessages())
    {
        EXPECT_TRUE(editor.isParentOf(alert)) << "inside the window";
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1) << "one at a time";
        titles.add(alert->getName());

        EXPECT_EQ(alert->getNumButtons(), 1);
        juce::Button* ok = nullptr;

        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == "Ok")
                ok = button;

        EXPECT_NE(ok, nullptr);

        // Without the button the alert could not be answered, and the loop would meet it again and
        // again.
        if (ok == nullptr)
            break;

        // The alert may be deleted by its own answer; the SafePointer then becomes null instead of
        // dangling.
        const juce::Component::SafePointer<juce::Component> answered(alert);
        Testing::Ui::click(*ok);

        // While the alert is still modal, shownAlert() would return the same one and its title
        // would be added twice.
        if (!Testing::pumpUntil([&] { return answered == nullptr || !answered->isCurrentlyModal(); }))
        {
            ADD_FAILURE() << "\"Ok\" did not reach " << alert->getName();
            break;
        }
    }

    return titles;
}

juce::StringArray answerEveryAlert(OpenEditor& open)
{
    return answerEveryAlert(*open.editor);
}

/** A saved state whose project text is damaged, as a host may hand one back. */
juce::MemoryBlock damagedState(const Testing::TestProcessor& processor)
{
    // The outer block is read and written whole and only the project text inside it is replaced,
    // so the damage is confined to the project. The child is a handle to the same data, so setting
    // its property changes the tree.
    const auto saved = processor.save();
    auto tree = Plugin::StateBlock::read(saved.getData(), saved.getSize());
    tree.getChildWithName(StateIds::Host::sequencer).setProperty(StateIds::Host::project, "damaged", nullptr);
    return Plugin::StateBlock::write(tree);
}

TEST(ClosedWindow, ADamagedStateRestoredWithTheEditorClosedGivesItsAlertOnceTheEditorOpens)
{
    Testing::TestProcessor processor;
    processor.showAlerts();
    processor.restore(damagedState(processor));

    EXPECT_EQ(shownAlert(), nullptr);

    {
        OpenEditor open(processor);
        ASSERT_TRUE(Testing::pumpUntil([] { return shownAlert() != nullptr; }));
        Testing::saveScreenshot(*open.editor, "failed_to_load_on_opening");
        EXPECT_EQ(answerEveryAlert(open), juce::StringArray("Failed to load"));
    }

    // The first editor was closed at the end of its scope, so this one is built anew and would
    // show any notice still kept.
    OpenEditor again(processor);
    Testing::pumpPendingMessages();
    EXPECT_EQ(shownAlert(), nullptr) << "each is shown once";
}

TEST(ClosedWindow, ADamagedDefaultStatePresetGivesItsAlertAboveTheTutorialOfAFirstStart)
{
    {
        // Used only to make a state that can be damaged; it is gone before the processors under
        // test start.
        const Testing::TestProcessor earlier;
        const auto damaged = damagedState(earlier);
        const auto file = Plugin::getDefaultStateFile();
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithData(damaged.getData(), damaged.getSize()));
    }

    // Every new instance loads it. A host may open the window later, the standalone program opens it at once.
    for (const auto opensAtOnce : { false, true })
    {
        SCOPED_TRACE(opensAtOnce ? "opens at once" : "opens later");
        Testing::TestProcessor processor(Testing::RunBy::host, Testing::TestProcessor::Start::unprepared);
        // Without this property the processor counts as started for the first time, which brings
        // up the tutorial.
        processor->getPreferences().withTree([](juce::ValueTree& preferences)
                                             { preferences.removeProperty(Keys::onboardingShown, nullptr); });
        processor.showAlerts();

        // In this round messages are handled with no window open; in the other the editor opens
        // before the test pumps any.
        if (!opensAtOnce)
        {
            processor.settle();
            EXPECT_EQ(shownAlert(), nullptr);
        }

        OpenEditor open(processor);
        Testing::pumpPendingMessages();
        auto& layout = open.editor->getMainEditor();
        auto& tutorial = layout.getOnboarding();
        ASSERT_NE(shownAlert(), nullptr);
        EXPECT_TRUE(tutorial.isVisible());
        // In JUCE a higher child index is nearer the front.
        EXPECT_GT(layout.getIndexOfChildComponent(shownAlert()), layout.getIndexOfChildComponent(&tutorial))
            << "the box that waits for an answer is not hidden under the tutorial";
        Testing::saveScreenshot(*open.editor, "failed_to_load_over_tutorial");

        EXPECT_EQ(answerEveryAlert(open), juce::StringArray("Failed to load"));
        EXPECT_TRUE(tutorial.isVisible());
    }
}

TEST(ClosedWindow, NoticesKeptMeanwhileShowOldestFirstOnceEachAndOnlyTheNewestEight)
{
    Testing::TestProcessor processor;
    processor.showAlerts();

    // Eleven notices, one of them twice more: the repeats are kept once, and the three oldest make room.
    for (const auto* title : { "1", "2", "3", "3", "4", "5", "6", "7", "8", "9", "3", "10" })
        processor->showWarning(title, "Something went wrong.");

    // Eight are kept, so "9" pushed out "1", "10" pushed out "2", and this one pushes out "3". The
    // repeats of "3" did not renew its place: had the last one moved it to the end, it would still
    // be among the eight.
    processor->showInformation("10", "Something went wrong.");
    EXPECT_EQ(shownAlert(), nullptr);

    OpenEditor open(processor);
    EXPECT_EQ(answerEveryAlert(open), juce::StringArray("4", "5", "6", "7", "8", "9", "10", "10"))
        << "the last, told as information, is a notice of its own";
}

TEST(ClosedWindow, NoticesStillWaitingWhenTheEditorClosesComeWithTheNextOne)
{
    Testing::TestProcessor processor;
    processor.showAlerts();

    for (const auto* title : { "Failed to export MIDI", "Failed to export audio", "Failed to save" })
        processor->showWarning(title, "The file could not be written.");

    {
        // The scope ends with the first alert up and unanswered, and the other two not shown yet.
        OpenEditor open(processor);
        ASSERT_TRUE(Testing::pumpUntil([] { return shownAlert() != nullptr; }));
        EXPECT_EQ(shownAlert()->getName(), "Failed to export MIDI");
    }

    Testing::pumpPendingMessages();
    OpenEditor again(processor);
    EXPECT_EQ(answerEveryAlert(again),
              juce::StringArray("Failed to export MIDI", "Failed to export audio", "Failed to save"))
        << "the one that was up, unanswered, too";
}

TEST(ClosedWindow, ANoticeUpWhenTheHostHidesTheWindowComesAgainOnceItShows)
{
    Testing::TestProcessor processor;
    processor.showAlerts();
    OpenEditor open(processor);
    processor->showWarning("Disconnected From Live Sync", "Your edit of the main track was kept.");
    ASSERT_TRUE(Testing::pumpUntil([] { return shownAlert() != nullptr; }));

    // The editor lives on here; hiding its window is enough to take the alert down.
    open.window.setVisible(false);
    ASSERT_TRUE(Testing::pumpUntil([] { return shownAlert() == nullptr; }));
    Testing::pumpPendingMessages();

    open.window.setVisible(true);
    EXPECT_EQ(answerEveryAlert(open), juce::StringArray("Disconnected From Live Sync"));
}

TEST(ClosedWindow, ANoticeRaisedWhileTheEditorIsOpenShowsAtOnce)
{
    Testing::TestProcessor processor;
    processor.showAlerts();
    OpenEditor open(processor);
    // Lets the opening finish first, so the notice meets an editor already on screen rather than
    // one still collecting kept notices.
    Testing::pumpPendingMessages();

    processor->showWarning("Failed to save", "The preset could not be written.");
    EXPECT_EQ(answerEveryAlert(open), juce::StringArray("Failed to save"));
}
// A host may make the editor some time before it puts it in a window.
TEST(ClosedWindow, KeptNoticesWaitUntilTheEditorIsInAWindow)
{
    Testing::TestProcessor processor;
    processor.showAlerts();
    processor->showWarning("Failed to load", "The state could not be read.");

    auto* made = dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded());
    ASSERT_NE(made, nullptr);
    std::unique_ptr<Plugin::PluginEditor> editor(made);
    Testing::pumpPendingMessages();
    EXPECT_EQ(shownAlert(), nullptr);

    Testing::TestWindow window(*editor);
    ASSERT_TRUE(Testing::pumpUntil([] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->getName(), "Failed to load");
    EXPECT_TRUE(editor->isParentOf(shownAlert()));
}

TEST(ClosedWindow, AFollowerEditedWithNoOneToAskKeepsTheEditAndSaysSoInTheNextWindow)
{
    using namespace Testing;

    // Nobody sees the question when the window is closed all along, when the host has made the editor but not put it
    // in a window yet, or when the window is hidden or closed while the question is up.
    enum class Unseen
    {
        closedAllAlong,
        notYetInAWindow,
        hiddenOverTheQuestion,
        closedOverTheQuestion,
    };

    for (const auto unseen : { Unseen::closedAllAlong, Unseen::notYetInAWindow, Unseen::hiddenOverTheQuestion,
                               Unseen::closedOverTheQuestion })
    {
        SCOPED_TRACE(static_cast<int>(unseen));
        TestProcessor leader;
        leader.addChords({ cMajor, gMajor });
        ASSERT_TRUE(makeLeader(leader));

        // The processor's own question, which the test kit answers otherwise.
        TestProcessor follower;
        auto& sync = follower->getSyncManager();
        // Copied before waitUntilFollowing() and put back after it, so that the edit below meets
        // the real question.
        const auto ownQuestion = sync.askWhetherToStayDetached;
        ASSERT_TRUE(waitUntilFollowing(follower, leader));
        sync.askWhetherToStayDetached = ownQuestion;
        follower.showAlerts();

        const auto makeEditor = [&]
        {
            return std::unique_ptr<Plugin::PluginEditor>(
                dynamic_cast<Plugin::PluginEditor*>(follower->createEditorIfNeeded()));
        };
        std::unique_ptr<Plugin::PluginEditor> editor;
        // Declared after the editor, so it is destroyed first if an assertion leaves the test
        // early.
        std::optional<TestWindow> window;

        if (unseen != Unseen::closedAllAlong)
            editor = makeEditor();

        // The starting points now differ: no editor when closed all along, an editor alone when
        // not yet in a window, and an editor in a window for the other two.
        if (unseen == Unseen::hiddenOverTheQuestion || unseen == Unseen::closedOverTheQuestion)
            window.emplace(*editor);

        pumpPendingMessages();

        // As a recording started before the window closed ends in the main track.
        auto& track = mainTrackOf(follower);
        // Marked as the user's edit, which makes the follower leave its leader. The first chord
        // moves to the start of the third bar.
        track.setClipStart(track.getClipUidsSortedByStart()[0], 2 * bar, Core::Sequencer::ActionContext::userEdit());
        const auto edited = mainTrackNotes(follower);

        if (window.has_value())
        {
            ASSERT_TRUE(pumpUntil([] { return shownAlert() != nullptr; }));
            EXPECT_EQ(shownAlert()->getName(), "Disconnect From Live Sync");

            if (unseen == Unseen::hiddenOverTheQuestion)
            {
                window->setVisible(false); // as a host may hide a plug-in's window and keep its editor
            }
            else
            {
                // The window refers to the editor, so it has to go first.
                window.reset();
                editor.reset();
            }
        }

        pumpPendingMessages();
        // A question that lost its window counts as answered with staying detached: the alert is
        // gone, following has ended, and the parameter for it is off.
        EXPECT_EQ(shownAlert(), nullptr);
        EXPECT_FALSE(sync.isFollowing()) << "nobody asked it to come back";
        EXPECT_EQ(follower.get(ParameterIds::autoSync), 0.0f);

        // This chord must not reach the follower, whose notes stay as the edit left them.
        leader.addChords({ aMinor });
        pumpPendingMessages();
        EXPECT_FALSE(sync.isFollowing());
        EXPECT_EQ(mainTrackNotes(follower), edited);

        // The next editor on screen says so: the one the host shows at last, or a new one.
        if (editor == nullptr)
            editor = makeEditor();

        // Only the hidden case still has its window. The others get a new one, around the editor
        // that was waiting for a window or around one just made.
        if (window.has_value())
            window->setVisible(true);
        else
            window.emplace(*editor);

        // This is the notice, "Disconnected"; the question further up was titled "Disconnect".
        EXPECT_EQ(answerEveryAlert(*editor), juce::StringArray("Disconnected From Live Sync"));
        EXPECT_FALSE(sync.isFollowing());
        EXPECT_EQ(mainTrackNotes(follower), edited);
        // Window, editor, then the messages they leave, all before the follower ends with this
        // round.
        window.reset();
        editor.reset();
        pumpPendingMessages();
    }
}
} // namespace
