/*
 * Drives the scanner's content component as a user would, by finding its visible panels and
 * buttons, clicking them and pumping the message loop until a dialogue answers. What a scan did is
 * then read from the message shown and from the files behind PluginFiles: the cache, the custom
 * folders and the ignore list. The fixture points the VST and VST3 search paths into the test's
 * home folder, so a test decides what can be found by placing plug-ins there before it calls
 * scan(). The start and selection dialogue tests build their own components instead.
 */
#include "pluginmanager/scanner_app/KestrinContent.h"

#include "platform/Folders.h"
#include "support/FilePermissions.h"
#include "support/HeldUserLock.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/UiDriver.h"
#include "support/plugins/TestPlugins.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace pluginmanager
{
namespace
{
using namespace Orvanta::Testing;
using Orvanta::Platform::FileChooser;
using testing::ElementsAre;

// Looks at direct children only, in JUCE's order from back to front, so the last one found is the
// one on top. It asks for each child's own visible flag, which needs no window on the screen.
template <typename Type>
std::vector<Type*> visibleChildren(const juce::Component& parent)
{
    std::vector<Type*> found;

    for (auto* child : parent.getChildren())
        if (auto* wanted = dynamic_cast<Type*>(child); wanted != nullptr && child->isVisible())
            found.push_back(wanted);

    return found;
}

// The text must match exactly, so a countdown button is found only under its current number. A
// hidden button counts as absent.
juce::Button* findButton(const juce::Component& panel, const juce::String& text)
{
    for (auto* button : visibleChildren<juce::Button>(panel))
        if (button->getButtonText() == text)
            return button;

    return nullptr;
}

std::vector<juce::String> shownFolders(const juce::Component& panel)
{
    std::vector<juce::String> texts;

    for (const auto* field : visibleChildren<juce::TextEditor>(panel))
        texts.push_back(field->getText());

    return texts;
}

// The constructor's body runs after the members are built, so the search paths and the probe are
// in place for a scan but not yet while the content is constructed.
class ScannerWindow : public testing::Test
{
protected:
    ScannerWindow()
    {
        setEnvironmentVariable("VST_PATH", vstFolder.getFullPathName());
        setEnvironmentVariable("VST3_PATH", vst3Folder.getFullPathName());
        installProbe();
    }

    // Needs at least one visible child, as back() on an empty vector is undefined.
    juce::Component& topPanel() { return *visibleChildren<juce::Component>(content).back(); }

    // JUCE delivers triggerClick() through the message queue, so nothing has happened until the
    // pump. A failed assertion here leaves only this helper, not the test that called it.
    void click(const juce::String& text)
    {
        auto* button = findButton(topPanel(), text);
        ASSERT_NE(button, nullptr) << text;
        button->triggerClick();
        pumpPendingMessages();
    }

    // The script has to live through the click and the pumping, because it stands in for the
    // person who picks a folder.
    void addFolder(const juce::File& folder)
    {
        const FileChooser::ScopedScript script(folder);
        click("Add Custom VST Path");
        pumpPendingMessages();
    }

    /** Gives the message and, after a bar, its button's text; then "|cut short" if the message does not fit. */
    juce::String scan()
    {
        click("Scan");

        // The message loop must keep running while the scan works. On a timeout the returned text
        // fails the caller's comparison in a readable way.
        if (!pumpUntil([&] { return !visibleChildren<Dialogs::TextDialog>(content).empty(); }, std::chrono::minutes(2)))
            return "no message";

        auto& panel = *visibleChildren<Dialogs::TextDialog>(content).front();
        return panel.message + "|" + panel.getButton().getButtonText()
               + (panel.showsTheWholeMessage() ? "" : "|cut short");
    }

    const juce::File vstFolder = testHome().getChildFile("vst");
    const juce::File vst3Folder = testHome().getChildFile("vst3");
    // Declared before the content, whose callback writes to it, so that it is built earlier and
    // destroyed later.
    bool hasQuit = false;
    KestrinApp::Window::Content content { [this] { hasQuit = true; } };
};

TEST_F(ScannerWindow, ScansTheUsualAndTheChosenFoldersThenCountsDownAndQuits)
{
    placePlugin(TestPlugin::instrument, vst3Folder);
    placePlugin(TestPlugin::talkative, vstFolder);
    // The plug-in's parent folder is what gets added, which makes one plug-in in each of three
    // places: the VST3 path, the VST path and the chosen folder.
    addFolder(placePlugin(TestPlugin::effect, testHome().getChildFile("own")).getParentDirectory());

    EXPECT_EQ(scan(), "3 plug-ins have been found.|OK (5)");
    EXPECT_EQ(PluginFiles::readCache().size(), 3);
    EXPECT_TRUE(content.isTimerRunning());

    for (const auto* text : { "OK (4)", "OK (3)", "OK (2)", "OK (1)" })
    {
        // Calling the tick directly saves real seconds. No messages are pumped in this loop, so
        // the real timer cannot add ticks of its own. From 5, four calls lead to 1 and the fifth,
        // below, quits.
        content.timerCallback();
        EXPECT_NE(findButton(topPanel(), text), nullptr) << text;
    }

    EXPECT_FALSE(hasQuit);
    content.timerCallback();
    EXPECT_TRUE(hasQuit);
}

// An empty result must not replace an earlier list, so the cache starts with an entry that no scan
// could find.
TEST_F(ScannerWindow, LeavesTheListAloneWhenTheTickedFormatsHaveNothing)
{
    placePlugin(TestPlugin::talkative, vstFolder);
    ASSERT_TRUE(Kestrin::writeCache({ describeMissingPlugin("Old", 1) }));
    // This turns the VST format off: the plug-in in the VST folder is passed over, and the VST3
    // folder holds nothing.
    click("VST");

    EXPECT_EQ(scan(), "No plug-ins have been found.|OK (5)");
    EXPECT_THAT(namesOf(PluginFiles::readCache()), ElementsAre("Old"));

    click("OK (5)");
    EXPECT_TRUE(hasQuit);
}

TEST_F(ScannerWindow, ReportsAListThatCannotBeWritten)
{
    placePlugin(TestPlugin::talkative, vstFolder);
    // A folder in the place of the cache file makes writing fail, whatever rights the user has.
    ASSERT_TRUE(PluginFiles::cache().createDirectory().wasOk());

    EXPECT_EQ(scan(), "Error occurred while scanning your plug-ins! (Error 2)|OK");
    // An error waits for the user: its button has no number and no countdown runs.
    EXPECT_FALSE(content.isTimerRunning());
}

TEST_F(ScannerWindow, WaitsAWhileForAnotherScanAndThenSaysThatItRuns)
{
    placePlugin(TestPlugin::talkative, vstFolder);

    {
        HeldUserLock other(PluginFiles::scanLockName);
        ASSERT_TRUE(other.isHeld());

        // All through the wait, as long as the scan has not started.
        std::vector<juce::String> headlines;
        // The search takes in hidden children too, since the scanning panel is not yet on show
        // before the scan is clicked.
        const Dialogs::ScanningDialog* scanning = nullptr;

        for (auto* child : content.getChildren())
            if (auto* panel = dynamic_cast<Dialogs::ScanningDialog*>(child))
                scanning = panel;

        ASSERT_NE(scanning, nullptr);
        // Fires halfway through the wait, while scan() pumps messages. The captured locals are
        // still alive then, because scan() returns only after the wait is over.
        juce::Timer::callAfterDelay(Kestrin::anotherScanWaitMs / 2,
                                    [&] { headlines.push_back(scanning->getHeadline()); });

        EXPECT_EQ(scan(), "Another scan of your plug-ins is running. Try again later.|OK");
        EXPECT_THAT(headlines, ElementsAre("Waiting to start scan..."));
        EXPECT_EQ(scanning->getHeadline(), "Waiting to start scan...");
        // Giving up leaves the cache empty although a plug-in was there to be found.
        EXPECT_TRUE(PluginFiles::readCache().isEmpty());
    }

    // Escape on the message panel does the work of its button and quits.
    EXPECT_TRUE(topPanel().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(hasQuit);
}

// The lock goes after a tenth of the wait, released by a timer that runs inside scan()'s own
// pumping, and the scan must then go ahead without another click.
TEST_F(ScannerWindow, ScansOnceAnotherScanEndsWithinTheWait)
{
    placePlugin(TestPlugin::talkative, vstFolder);
    HeldUserLock other(PluginFiles::scanLockName);
    ASSERT_TRUE(other.isHeld());

    // Well within the wait, which the scanner would have to give up to fail.
    juce::Timer::callAfterDelay(Kestrin::anotherScanWaitMs / 10, [&] { other.release(); });
    EXPECT_EQ(scan(), "1 plug-ins have been found.|OK (5)");
}

TEST_F(ScannerWindow, SavesEachChangeOfTheFoldersAtOnce)
{
    // The second "/usr" is a duplicate and the last folder does not exist, so four attempts leave
    // two entries.
    for (const auto* path : { "/usr", "/etc", "/usr", "/no such folder" })
        addFolder(juce::File(path));

    EXPECT_THAT(shownFolders(topPanel()), ElementsAre("/usr", "/etc"));
    EXPECT_EQ(PluginFiles::customFolders().loadFileAsString(), "/usr;/etc");

    // The first close button belongs to the first row, "/usr". Its handler is called directly, so
    // no pump is needed before the checks.
    visibleChildren<Dialogs::CloseButton>(topPanel()).front()->onClick();
    EXPECT_THAT(shownFolders(topPanel()), ElementsAre("/etc"));
    EXPECT_EQ(PluginFiles::customFolders().loadFileAsString(), "/etc");

    click("Skip");
    EXPECT_TRUE(hasQuit);
}

// Goes through four rounds, each list once without read permission and once with damaged bytes.
// The original must survive byte for byte under another name, and a second start must stay quiet.
TEST(ScannerStart, KeepsTheListsThatItCannotReadAsideThroughAScanAndSaysSoOnce)
{
    using Content = KestrinApp::Window::Content;
    const auto vstFolder = testHome().getChildFile("vst");
    setEnvironmentVariable("VST_PATH", vstFolder.getFullPathName());
    setEnvironmentVariable("VST3_PATH", vstFolder.getFullPathName());
    installProbe();

    const juce::String text = "/mine;/theirs\r\nVST./mine.so\r\n";
    juce::MemoryBlock damaged(text.toRawUTF8(), text.getNumBytesAsUTF8());
    // The length is given because the first byte is a zero, which would end a C string. The bytes
    // 0xff and 0xfe never occur in valid UTF-8.
    damaged.append("\0\xff\xfe", 3);

    const struct
    {
        juce::File file;
        const char* title;
    } lists[] { { PluginFiles::customFolders(), Content::keptAsideTitle },
                { PluginFiles::ignoreList(), Content::ignoreListKeptAsideTitle } };

    for (const auto& [file, title] : lists)
    {
        for (const auto isUnreadable : { true, false })
        {
            SCOPED_TRACE(file.getFileName() + (isUnreadable ? ", unreadable" : ", damaged"));
            // The text is plain ASCII, so its length in characters is also its length in bytes.
            const auto original = isUnreadable ? juce::MemoryBlock(text.toRawUTF8(), text.length()) : damaged;
            // A file called "list.txt", for example, would be kept as "list (unreadable).txt".
            const auto keptAs =
                file.getSiblingFile(file.getFileNameWithoutExtension() + " (unreadable)" + file.getFileExtension());
            // Both rounds for a list use the same name, so the copy from the round before must go
            // or it could pass for this round's.
            keptAs.deleteFile();
            ASSERT_TRUE(file.create().wasOk() && file.replaceWithData(original.getData(), original.getSize()));

            if (isUnreadable)
                ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0), 0);

            // Gives null for a modal window with another title, so a different alert cannot pass
            // for the notice.
            const auto openNotice = [title]
            {
                auto* alert = Ui::openModal();
                return alert != nullptr && alert->getName() == title ? alert : nullptr;
            };

            {
                // Comes before the content so that it is in force while the lists are read, and
                // ends with the block, before the kept copy is loaded.
                const FilePermissionsHonoured permissions;
                Content content([] {});
                ASSERT_TRUE(pumpUntil([&] { return openNotice() != nullptr; }));
                Ui::chooseAnswer(*openNotice(), 0);
                pumpPendingMessages();

                auto* scan = findButton(*visibleChildren<juce::Component>(content).back(), "Scan");
                ASSERT_NE(scan, nullptr);
                scan->triggerClick();
                // The scan runs to its message, so that whatever it writes has been written before
                // the copies are compared.
                ASSERT_TRUE(pumpUntil([&] { return !visibleChildren<Dialogs::TextDialog>(content).empty(); },
                                      std::chrono::minutes(1)));
            }

            juce::MemoryBlock kept;
            ASSERT_TRUE(keptAs.loadFileAsData(kept));
            EXPECT_EQ(kept, original) << "the list was written over";

            Content again([] {});
            pumpPendingMessages();
            EXPECT_EQ(openNotice(), nullptr) << "told twice";
        }
    }
}

TEST(SelectionDialog, ShowsUpToThreeFoldersAndShortensLongOnes)
{
    // 58 characters in all, the slash included. One more, the added "y", makes the field show the
    // first 58 and three dots.
    const auto longest = juce::String("/").paddedRight('x', 58);

    const struct
    {
        juce::String folders;
        std::vector<juce::String> shown;
        bool canAdd;
    } cases[] {
        { longest + ";" + longest + "y", { longest, longest + "..." }, true },
        { "/a;/b;/c", { "/a", "/b", "/c" }, false },
        { "/a;/b;/c;/d", {}, false },
        { "", {}, true },
    };

    // One panel serves all rows, so each call must clear what the row before showed: after three
    // folders, the row with four shows none.
    Dialogs::SelectionDialog panel(juce::Font(16.0f));

    for (const auto& [folders, shown, canAdd] : cases)
    {
        panel.setCustomPaths(folders);
        EXPECT_EQ(shownFolders(panel), shown);
        EXPECT_EQ(visibleChildren<Dialogs::CloseButton>(panel).size(), shown.size());
        EXPECT_EQ(findButton(panel, "Add Custom VST Path") != nullptr, canAdd) << folders;
    }
}
} // namespace
} // namespace pluginmanager
