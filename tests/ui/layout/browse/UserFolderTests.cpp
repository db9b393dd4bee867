/*
 * Drives the user folders of the Browse page as a user would, with clicks, menus, typing and
 * scripted file dialogs, and then checks both the disk and what the columns show. The fixture
 * makes folders on disk, loads them into the library and opens the user category; the tests go on
 * from there to rename, delete, create, save, search and import. Where the running program would
 * wait for its folder watcher, the tests call the list's reload methods themselves, so the moment
 * of the reload is fixed. Much of the checking is about what must survive such a reload: the
 * chosen folder and set, the scroll position and a search in progress.
 */
#include "BrowseFixture.h"

#include "core/data/chord_sets/ChordSets.h"
#include "platform/FileChooser.h"
#include "plugin/DataFolders.h"
#include "plugin/presets/PresetManager.h"
#include "support/Screenshot.h"
#include "support/TemporaryHome.h"
#include "support/UiDriver.h"
#include "ui/components/AlertWindow.h"
#include "ui/utility/files/ChordSetFileChooser.h"

namespace
{
using namespace Orvanta;
using MenuItem = UI::Layout::BrowseComponent::ChordSetList::MenuComponent::FolderMenuItem;

/** A set of one chord; without a name of its own it is named after its file. */
juce::File writeSet(const juce::File& file, const juce::String& name = {})
{
    // The attribute brings its own leading space, so that it can follow the uuid's closing quote
    // directly and vanish whole when there is no name.
    const auto nameAttribute = name.isEmpty() ? juce::String() : " name=\"" + name + "\"";
    // create() also makes the missing parent folders, so callers can write to "Keys/One.xml"
    // before "Keys" exists; replaceWithText() alone would not make them.
    file.create();
    // Each call draws a new uuid, so two sets with the same name, or one file written twice, still
    // count as different sets. The tests rely on this when they compare choices by uuid.
    file.replaceWithText("<CHORDSET version=\"2\" uuid=\"" + juce::Uuid().toDashedString() + "\"" + nameAttribute
                         + "><CHORD><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/><NOTE MIDI=\"67\"/></CHORD></CHORDSET>");
    return file;
}

/** The "User" category with these folders in the user chord-set folder. */
class UserFolders : public Testing::BrowsePage
{
protected:
    // Makes the folders, reads them into the library and opens the category, in that order, so
    // that the column has them from the start. It returns void because gtest's ASSERT macros need
    // that, and a failed one leaves only this helper, not the test that called it.
    void showFolders(std::initializer_list<const char*> names)
    {
        // The path is joined as text on purpose. On macOS and Linux getChildFile("~") takes its
        // argument for an absolute path and returns the home folder, whereas "<user folder>/~"
        // stays a plain folder with an odd name.
        for (const auto* name : names)
            ASSERT_TRUE(juce::File(userFolder.getFullPathName() + "/" + name).createDirectory().wasOk()) << name;

        // Loading directly spares the tests from waiting for the folder watcher to notice the new
        // folders.
        processor->getChordSetLibrary().loadFolder(Core::Data::ChordSets::FolderKind::User, userFolder);
        clickCategory(Category::user);
    }

    MenuComponent& folders() const { return list().getSubfoldersColumn(); }

    /** Selects the folder's row, then opens its menu from the dots and picks the item. */
    void pickFromFolderMenu(const juce::String& folder, MenuItem item)
    {
        // The position in getItems() is also the row number. indexOf() gives -1 for a folder that
        // is not listed, and the check stops the helper before it clicks a row that does not
        // exist.
        const auto row = folders().getItems().indexOf(folder);
        ASSERT_GE(row, 0) << folder;
        clickRow(folders(), row);
        ASSERT_EQ(folders().getSelectedIndex(), row);
        // The click only starts the opening of the menu, so messages are pumped until a modal
        // component is up. Without the wait the pick could come before the menu.
        Testing::Ui::click(folders(), folders().getMenuIconBounds(row).getCentre().toInt());
        ASSERT_TRUE(
            Testing::pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
        Testing::saveScreenshot(*editor, "browse_folder_menu", 1.0f);
        // The enum's value serves as the menu's item id, hence the cast.
        ASSERT_TRUE(Testing::Ui::pickMenuItem(folders().getFolderMenu(), static_cast<int>(item)));
    }

    // Renames through the dialog: picks the menu item, types into the field and presses Return,
    // then waits until the dialog is gone. That wait has to succeed for refused names too, so a
    // caller can check the disk straight after this returns, whatever the outcome.
    void renameTo(const juce::String& folder, const juce::String& typed)
    {
        pickFromFolderMenu(folder, MenuItem::rename);
        auto* alert = Testing::Ui::openModal<UI::Components::AlertWindow>();
        ASSERT_NE(alert, nullptr);
        auto* field = alert->getTextEditor("folderName");
        ASSERT_NE(field, nullptr);
        // The field must open with the present name in it, so that a user can edit it instead of
        // typing it afresh.
        EXPECT_EQ(field->getText(), folder);
        Testing::saveScreenshot(*editor, "browse_rename_folder", 1.0f);
        // The notification is sent synchronously so that listeners have the typed text before
        // Return is pressed on the next line.
        field->setText(typed, juce::sendNotificationSync);
        Testing::Ui::press(*field, juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(
            Testing::pumpUntil([] { return Testing::Ui::openModal<UI::Components::AlertWindow>() == nullptr; }));
    }

    // Set once for each test, after the BrowsePage base has been constructed, and used both for
    // making folders and for checking them.
    const juce::File userFolder = Plugin::getChordSetsFolder();
};

TEST_F(UserFolders, RenameAFolderOnlyToANewNameBesideTheOthers)
{
    // Never created by the test, so if it exists later, the rename has moved the folder there.
    const auto elsewhere = Testing::testHome().getChildFile("Elsewhere");
    // Every case renames "Alpha", so the one that succeeds has to come last: after it there is no
    // "Alpha" row left to pick. The refused names are an empty one, one already taken, and three
    // that as a path would lead out of the user folder: a step up, an absolute path and the home
    // folder.
    const struct
    {
        juce::String typed;
        bool moves;
    } cases[] {
        { "", false },  { "Beta", false }, { "../Escaped", false }, { elsewhere.getFullPathName(), false },
        { "~", false }, { "Gamma", true },
    };

    showFolders({ "Alpha", "Beta" });

    for (const auto& [typed, moves] : cases)
    {
        SCOPED_TRACE(typed);
        renameTo("Alpha", typed);

        // Checked after each case: a refused name leaves "Alpha" where it was, and the accepted
        // one takes it away.
        EXPECT_EQ(userFolder.getChildFile("Alpha").isDirectory(), !moves);
        // This is where "../Escaped" would lead from inside the user folder: to a folder beside
        // it.
        EXPECT_FALSE(userFolder.getSiblingFile("Escaped").exists());
        EXPECT_FALSE(elsewhere.exists());
        // No reload is called before this, so the column has to follow the rename on its own.
        EXPECT_EQ(folders().getItems().contains("Gamma"), moves);
        EXPECT_TRUE(userFolder.getChildFile("Beta").isDirectory());
    }
}

TEST_F(UserFolders, DeleteOnlyTheFolderThatTheListShows)
{
    // A folder named "~" is what JUCE would read as the home folder; give this test a home of its own to lose.
    const auto home = Testing::testHome().getChildFile("home");
    const auto keepsake = home.getChildFile("keepsake.txt");
    ASSERT_TRUE(keepsake.create().wasOk());
    // Set before any folder is made or deleted, and in force until the test ends.
    const Testing::ScopedEnvironmentVariable homeForTheTest("HOME", home.getFullPathName());

    showFolders({ "~", "Other" });
    // A set inside makes the folder non-empty, so removing it has to take its contents as well.
    writeSet(juce::File(userFolder.getFullPathName() + "/~/Set.xml"));
    pickFromFolderMenu("~", MenuItem::remove);

    EXPECT_TRUE(keepsake.existsAsFile());
    // Joined as text again, for getChildFile("~") would look at the home folder and not at the one
    // that was listed.
    EXPECT_FALSE(juce::File(userFolder.getFullPathName() + "/~").exists());
    EXPECT_EQ(folders().getItems(), juce::StringArray { "Other" });
}

TEST_F(UserFolders, CreateTheFirstFreeNewFolderAndSelectIt)
{
    // The gap between 1 and 3 is the point: the first free number is 2, while counting on from the
    // highest would give 4.
    showFolders({ "New Folder 1", "New Folder 3" });
    pickFromFolderMenu("New Folder 1", MenuItem::create);

    EXPECT_TRUE(userFolder.getChildFile("New Folder 2").isDirectory());
    // The highlighted row and the list's own idea of the current subfolder are checked separately,
    // as one could move without the other.
    EXPECT_EQ(folders().getItems()[folders().getSelectedIndex()], "New Folder 2");
    EXPECT_EQ(list().getCurrentSubfolder(), "New Folder 2");

    // The folder watcher reports the new folder a moment later: the choice stays.
    list().reloadUserChordSets();
    // The name is looked up through the selected index once more, so the check holds wherever the
    // reload puts the row.
    EXPECT_EQ(folders().getItems()[folders().getSelectedIndex()], "New Folder 2");
    EXPECT_EQ(list().getCurrentSubfolder(), "New Folder 2");
}

TEST_F(UserFolders, ACancelledSaveAsChordSetLeavesNoFolderOfThePresetsNameInTheList)
{
    // The preset is saved and made current because the save dialog derives a folder from its name,
    // and that folder is what this test follows.
    const auto preset = Plugin::getUserPresetsFolder().getChildFile("AmberTest.o3p");
    ASSERT_TRUE(processor->getPresetManager().savePreset(preset, PresetManager::MakeCurrent::yes));
    showFolders({ "Alpha" });

    // The folder watcher reads the folder again while the dialog is open, and again after it.
    juce::StringArray listedWhileOpen;
    // The script runs in place of the dialog, so its body is the time while the dialog is open.
    // Returning no files stands for a cancel.
    const Platform::FileChooser::ScopedScript cancel(
        [&](const auto&)
        {
            list().reloadUserChordSets();
            listedWhileOpen = folders().getItems();
            return juce::Array<juce::File>();
        });
    Platform::FileChooser chooser;
    // After a cancel the callback must not run at all, so it fails the test if it does.
    UI::Utility::ChordSetFileChooser::launchSaveDialog(*processor, chooser, [](const juce::File&) { FAIL(); });
    // Lets the answer of the dialog be dealt with before the folder is read for the last time.
    Testing::pumpPendingMessages();
    list().reloadUserChordSets();

    // Shows that the folder really was there during the dialog. Without this the next check would
    // also pass if it had never been made.
    EXPECT_TRUE(listedWhileOpen.contains("AmberTest"));
    EXPECT_FALSE(folders().getItems().contains("AmberTest"));
    // "Alpha" is just as empty as the dialog's folder, so the clearing up must not simply remove
    // whatever folder has nothing in it.
    EXPECT_TRUE(folders().getItems().contains("Alpha"));
}

TEST_F(UserFolders, KeepTheChosenFolderAndSetWhileTheUserFolderIsReadAgain)
{
    showFolders({ "Alpha", "Beta" });
    // Twenty sets are meant to be more than the column shows at once, so that there is a scroll
    // position to keep; the check on position.y below confirms it.
    for (int i = 0; i < 20; ++i)
        writeSet(juce::File(userFolder.getFullPathName() + "/Beta/Set " + juce::String(i) + ".xml"));
    list().reloadUserChordSets();

    auto& entries = list().getEntriesColumn();
    // Gives the uuid of the selected set, read afresh at each call through the reference, so it
    // can be compared across a reload. With nothing selected the row is -1, which
    // isPositiveAndBelow() turns down, and the result is the null uuid.
    const auto chosenAt = [&entries]
    {
        const auto row = entries.getSelectedIndex();
        const auto& shown = entries.getEntries();
        return juce::isPositiveAndBelow(row, static_cast<int>(shown.size())) ? shown[static_cast<size_t>(row)]->uuid
                                                                             : juce::Uuid::null();
    };

    clickRow(folders(), 1);
    clickRow(entries, static_cast<int>(entries.getEntries().size()) - 1);
    const auto chosen = chosenAt();
    const auto position = list().getEntriesViewport().getViewPosition();
    ASSERT_FALSE(chosen.isNull());
    // A position of 0 would survive even a reload that sets the view back to the top, so the later
    // comparison would prove nothing.
    ASSERT_GT(position.y, 0);

    // The folder watcher reads the folder again whenever a file in it changes.
    writeSet(juce::File(userFolder.getFullPathName() + "/Beta/Another.xml"));
    list().reloadUserChordSets();
    EXPECT_EQ(folders().getItems()[folders().getSelectedIndex()], "Beta");
    // Compared by uuid and not by row, since the added file may shift the rows.
    EXPECT_EQ(chosenAt(), chosen);
    EXPECT_EQ(list().getEntriesViewport().getViewPosition(), position);

    // In another category the subfolder chosen there stays chosen, and so does the set, which remembers it.
    clickCategory(Category::genres);
    // Reading the user sets again while another category is shown must not disturb that category's
    // columns, so a row other than the first is chosen: falling back to row 0 would be noticed.
    clickRow(folders(), 2);
    const auto genre = folders().getItems()[2];
    clickRow(entries, 0);
    const auto chosenGenreSet = chosenAt();
    list().reloadUserChordSets();
    EXPECT_EQ(folders().getSelectedIndex(), 2);
    EXPECT_EQ(chosenAt(), chosenGenreSet);

    // Choosing another set after the reload writes the subfolder into the state. It has to be the
    // genre's name, which shows that the reload did not put a user folder in its place.
    clickRow(entries, 1);
    EXPECT_EQ(processor->getParameterManager().getState().getProperty("sub_category_state").toString(), genre);
}

TEST_F(UserFolders, KeepASearchAndItsResultsWhileTheFolderIsReadAgain)
{
    showFolders({ "Beta" });
    const auto detectionFolder = Plugin::getDetectionFolder();
    ASSERT_TRUE(detectionFolder.createDirectory().wasOk());

    // Each case pairs a category with the folder its sets come from and the method that reads that
    // folder again, held as a member pointer so that one loop body serves both. Detections lie
    // directly in their folder, without a subfolder.
    const struct
    {
        Category category;
        juce::File folder;
        void (ChordSetList::*reload)();
    } cases[] {
        { Category::user, userFolder.getChildFile("Beta"), &ChordSetList::reloadUserChordSets },
        { Category::detect, detectionFolder, &ChordSetList::reloadDetectionChordSets },
    };

    for (const auto& [category, folder, reload] : cases)
    {
        // In the second round the four user sets of the first still exist, yet three results are
        // expected: the search covers the chosen category alone.
        for (int i = 1; i <= 3; ++i)
            writeSet(folder.getChildFile("Take " + juce::String(i) + ".xml"));
        (list().*reload)();
        clickCategory(category);

        Testing::Ui::type(list().getSearchField(), "take");
        auto& results = list().getSearchList();
        // The search runs some time after the typing, so the wait is for both the text it has
        // dealt with and the number of rows.
        ASSERT_TRUE(Testing::pumpUntil([&] { return results.searchText == "take" && results.getNumRows() == 3; }))
            << folder.getFileName();

        // A detection chosen from the results plays on the detection track and leaves the search as it is; a user
        // set becomes the Browse set, and its category shows it in its columns.
        juce::String chosen;

        // In the user category nothing is chosen, so the text stays empty and the check of the
        // selection further down is passed over.
        if (category == Category::detect)
        {
            Testing::Ui::click(*results.getComponentForRow(1));
            chosen = results.getVisibleEntries()[1].text;
        }

        // The folder watcher reads the folder again whenever a file in it changes, here one that the search finds.
        writeSet(folder.getChildFile("Take 4.xml"));
        (list().*reload)();

        EXPECT_EQ(list().getSearchField().getText(), "take") << folder.getFileName();
        EXPECT_TRUE(results.isVisible()) << folder.getFileName();
        EXPECT_FALSE(list().getEntriesViewport().isVisible()) << folder.getFileName();
        ASSERT_EQ(results.getNumRows(), 4) << folder.getFileName();

        // The new result may have moved the chosen one, so its text is compared and not its row.
        // The check for a row of 0 or more comes first because -1 cast to size_t would index far
        // outside the entries.
        if (chosen.isNotEmpty())
        {
            ASSERT_GE(results.getSelectedRow(), 0);
            EXPECT_EQ(results.getVisibleEntries()[static_cast<size_t>(results.getSelectedRow())].text, chosen);
        }

        // The user types on where they were.
        Testing::Ui::type(list().getSearchField(), " 4");
        EXPECT_TRUE(Testing::pumpUntil([&] { return results.getNumRows() == 1; })) << folder.getFileName();
        EXPECT_EQ(list().getSearchField().getText(), "take 4");
    }
}

TEST_F(UserFolders, KeepTheChosenResultAndTheScrollWhileTheFolderIsReadAgainThoughTwoReadAlike)
{
    const auto detectionFolder = Plugin::getDetectionFolder();
    ASSERT_TRUE(detectionFolder.createDirectory().wasOk());

    // Two detections renamed alike read the same in the results, and enough others make the results scroll.
    constexpr int others = 30;

    // All of these match "take", as do the two twins: 30 + 2 = 32 rows at first, and 33 once "Take
    // 0" is added.
    for (int i = 1; i <= others; ++i)
        writeSet(detectionFolder.getChildFile("Take " + juce::String(i) + ".xml"));

    writeSet(detectionFolder.getChildFile("Morning.xml"), "Take Twin");
    writeSet(detectionFolder.getChildFile("Evening.xml"), "Take Twin");
    list().reloadDetectionChordSets();
    clickCategory(Category::detect);

    Testing::Ui::type(list().getSearchField(), "take");
    auto& results = list().getSearchList();
    ASSERT_TRUE(Testing::pumpUntil([&] { return results.searchText == "take" && results.getNumRows() == others + 2; }));

    // Since the twins read alike, a row can be told apart only by the set behind it. A row out of
    // range, or one with no chord set, gives the null uuid.
    const auto setOfRow = [&results](int row)
    {
        const auto& shown = results.getVisibleEntries();
        const auto* payload = juce::isPositiveAndBelow(row, static_cast<int>(shown.size()))
                                  ? UI::Layout::BrowseFinalEntry::of(shown[static_cast<size_t>(row)])
                                  : nullptr;
        return payload != nullptr && payload->chordSet != nullptr ? payload->chordSet->uuid : juce::Uuid::null();
    };

    std::vector<int> twins;

    for (int row = 0; row < results.getNumRows(); ++row)
        if (results.getVisibleEntries()[static_cast<size_t>(row)].text.endsWith("Take Twin"))
            twins.push_back(row);

    // Makes sure that the twins cannot be told apart by their text; otherwise the test would pass
    // without testing what it is for.
    ASSERT_EQ(twins.size(), 2u);
    ASSERT_EQ(results.getVisibleEntries()[static_cast<size_t>(twins[0])].text,
              results.getVisibleEntries()[static_cast<size_t>(twins[1])].text);

    // The user chooses the second of the two, then scrolls the results until it is out of view.
    const auto chosenRow = twins[1];
    const auto rowHeight = results.getRowHeight();
    // A row has a component to click only while it is in view, so the view is scrolled to it
    // first.
    results.setViewPosition(0, chosenRow * rowHeight);
    ASSERT_NE(results.getComponentForRow(chosenRow), nullptr);
    Testing::Ui::click(*results.getComponentForRow(chosenRow));
    const auto chosen = setOfRow(chosenRow);
    ASSERT_EQ(results.getSelectedRow(), chosenRow);
    ASSERT_EQ(list().getSelectedChordSetId(), chosen);

    // Picks the end of the list from which the chosen row cannot be seen. With rows of 20 px and a
    // view of 300 px, say, row 31 starts at 620, below the first 300, so the top will do; a row
    // that starts within the first view height calls for the bottom instead.
    const auto scrolledTo = chosenRow * rowHeight >= results.getViewHeight()
                                ? 0
                                : results.getViewedComponent()->getHeight() - results.getViewHeight();
    results.setViewPosition(0, scrolledTo);
    const auto position = results.getViewPosition();
    // No component means that the row is out of view. Were it in view, a reload that scrolls to
    // the selection might not move anything, and the position check would miss it.
    ASSERT_EQ(results.getComponentForRow(chosenRow), nullptr);

    // The folder watcher reads the folder again whenever a file in it changes, here one that the search finds.
    writeSet(detectionFolder.getChildFile("Take 0.xml"));
    list().reloadDetectionChordSets();

    ASSERT_EQ(results.getNumRows(), others + 3);
    EXPECT_EQ(setOfRow(results.getSelectedRow()), chosen);
    EXPECT_EQ(results.getViewPosition(), position);
    EXPECT_EQ(list().getSelectedChordSetId(), chosen);

    // Scrolled back, the chosen one is lit and its twin is not.
    results.setViewPosition(0, twins[0] * rowHeight);
    Testing::saveScreenshot(*editor, "browse_search_twins_after_reload", 1.0f);
}

TEST_F(UserFolders, ImportTwoFoldersAndSelectTheFirst)
{
    // No row is clicked in this test: opening the category is enough to make "Alpha" the folder
    // shown, and the loose file relies on that.
    showFolders({ "Alpha" });
    const auto packs = Testing::testHome().getChildFile("Packs");
    writeSet(packs.getChildFile("Keys/One.xml"));
    writeSet(packs.getChildFile("Strings/Two.xml"));
    const auto loose = writeSet(packs.getChildFile("Loose.xml"));

    // One answer holds two folders and a file, so that a mixed choice is imported in one go.
    const Platform::FileChooser::ScopedScript answer(
        [&](const Platform::FileChooser::Request& request)
        {
            EXPECT_EQ(request.title, "Import file");
            EXPECT_EQ(request.patterns, "*.xml");
            return juce::Array<juce::File> { packs.getChildFile("Keys"), packs.getChildFile("Strings"), loose };
        });

    Testing::Ui::click(list().getImportButton());
    // Waits for the second folder, although it is the first that has to end up selected.
    ASSERT_TRUE(Testing::pumpUntil([&] { return folders().getItems().contains("Strings"); }));

    EXPECT_EQ(folders().getItems()[folders().getSelectedIndex()], "Keys");
    EXPECT_EQ(list().getCurrentSubfolder(), "Keys");
    ASSERT_EQ(list().getEntriesColumn().getEntries().size(), 1u);
    EXPECT_EQ(list().getEntriesColumn().getEntries()[0]->name, "One");

    // The loose file goes into the folder that was shown when the import began.
    EXPECT_TRUE(userFolder.getChildFile("Alpha/Loose.xml").existsAsFile());
}

// The import reads the folder again at once, before the folder watcher does.
TEST_F(UserFolders, ImportWhileASearchIsShownRefreshesItsResults)
{
    showFolders({ "Alpha" });
    writeSet(userFolder.getChildFile("Alpha/Take 1.xml"));
    list().reloadUserChordSets();
    // Chooses where the loose file will go; the search that follows hides the columns but must not
    // forget this.
    clickRow(folders(), 0);
    ASSERT_EQ(list().getCurrentSubfolder(), "Alpha");

    const auto packs = Testing::testHome().getChildFile("Packs");
    const struct
    {
        const char* what;
        juce::File chosen;
    } cases[] {
        { "a folder", packs.getChildFile("Session") },
        { "a file", packs.getChildFile("Take 4.xml") },
    };
    writeSet(packs.getChildFile("Session/Take 2.xml"));
    writeSet(packs.getChildFile("Session/Take 3.xml"));

    // More sets in the folder than the search finds there, so that its entries would show beside the results.
    for (const auto* other : { "Intro", "Verse", "Chorus", "Bridge", "Outro" })
        writeSet(packs.getChildFile("Session").getChildFile(juce::String(other) + ".xml"));
    writeSet(packs.getChildFile("Take 4.xml"));

    Testing::Ui::type(list().getSearchField(), "take");
    auto& results = list().getSearchList();
    ASSERT_TRUE(Testing::pumpUntil([&] { return results.searchText == "take" && results.getNumRows() == 1; }));
    Testing::saveScreenshot(*editor, "browse_search_before_import", 1.0f);

    // Counts the results expected so far: one at first, 1 + 2 = 3 after the folder with its two
    // matching sets, and 3 + 1 = 4 after the single file.
    auto found = 1;

    for (const auto& [what, chosen] : cases)
    {
        const Platform::FileChooser::ScopedScript answer(chosen);
        Testing::Ui::click(list().getImportButton());
        found += chosen.isDirectory() ? 2 : 1;
        // The outcome is kept and checked only after the screenshot, so that a failed wait still
        // leaves a picture of the page.
        const auto refreshed = Testing::pumpUntil([&] { return results.getNumRows() == found; });
        Testing::saveScreenshot(*editor, juce::String("browse_search_after_import_of_") + what, 1.0f);
        ASSERT_TRUE(refreshed) << what;

        EXPECT_EQ(list().getSearchField().getText(), "take") << what;
        EXPECT_TRUE(results.isVisible()) << what;
        EXPECT_FALSE(list().getEntriesViewport().isVisible()) << what << ": the results alone fill the columns' place";
        EXPECT_FALSE(list().getSubfoldersViewport().isVisible()) << what;
    }

    // The loose file went into the folder chosen before the search, and the columns show the folders once it ends.
    EXPECT_TRUE(userFolder.getChildFile("Alpha/Take 4.xml").existsAsFile());

    // Four presses, one for each letter of "take", empty the field and so end the search.
    for (int typed = 0; typed < 4; ++typed)
        Testing::Ui::press(list().getSearchField(), juce::KeyPress(juce::KeyPress::backspaceKey));

    ASSERT_TRUE(Testing::pumpUntil([&] { return !results.isVisible(); }));
    EXPECT_TRUE(list().getSubfoldersViewport().isVisible());
    EXPECT_TRUE(folders().getItems().contains("Session"));
}
} // namespace

TEST_F(UserFolders, ASavedChordSetTakesTheExtensionThatTheListFindsItBy)
{
    const auto clips = processor.addChords({ { 60, 64, 67 }, { 67, 71, 74 } });
    const auto folder = userFolder.getChildFile("Default");
    // Takes the name "Chorus.xml" before any save and, by being written, also makes the "Default"
    // folder.
    const auto taken = writeSet(folder.getChildFile("Chorus.xml"), "Chorus");
    const auto takenText = taken.loadFileAsString();

    // What is typed and the file it must become: a missing extension is added, ".xml" stays, and
    // ".XML" becomes lower case. "my.set" keeps its own ending and gets ".xml" after it, and
    // "Chorus" leads to "Chorus.xml", which is taken, so it becomes "Chorus (2).xml".
    const struct
    {
        const char* typed;
        const char* saved;
    } cases[] {
        { "Verse", "Verse.xml" },   { "Bridge.xml", "Bridge.xml" }, { "Intro.XML", "Intro.xml" },
        { "my.set", "my.set.xml" }, { "Chorus", "Chorus (2).xml" },
    };

    Platform::FileChooser chooser;
    juce::StringArray expected { "Chorus.xml" };

    for (const auto& [typed, saved] : cases)
    {
        const Platform::FileChooser::ScopedScript user(folder.getChildFile(typed));
        juce::File chosen;
        UI::Utility::ChordSetFileChooser::launchSaveDialog(
            *processor, chooser,
            [&](const juce::File& file)
            {
                chosen = file;
                processor->saveChordSetFile(file, processor->getMainArrangement()->getUid(), clips);
            });
        // The callback holds references to this round's locals, so it has to run before the round
        // ends.
        Testing::pumpPendingMessages();

        // Full paths are compared as text because juce::File's == ignores case on Windows and
        // macOS, where "Intro.XML" would pass for "Intro.xml".
        EXPECT_EQ(chosen.getFullPathName(), folder.getChildFile(saved).getFullPathName()) << typed;
        EXPECT_TRUE(folder.getChildFile(saved).existsAsFile()) << typed;
        expected.add(saved);
    }

    EXPECT_EQ(taken.loadFileAsString(), takenText) << "a file that was there stays as it was";

    list().reloadUserChordSets();
    clickCategory(Category::user);
    clickRow(folders(), folders().getItems().indexOf("Default"));
    // Collects file names through each set's uuid, so the comparison is with the files on disk and
    // not with the names shown.
    juce::StringArray listed;

    for (const auto& set : list().getEntriesColumn().getEntries())
        listed.add(processor->getChordSetLibrary()
                       .getChordSetFile(Core::Data::ChordSets::FolderKind::User, set->uuid)
                       .getFileName());

    // Both lists are sorted in the same case-sensitive way, so the order of the column does not
    // matter here.
    listed.sort(false);
    expected.sort(false);
    EXPECT_EQ(listed, expected);
}
