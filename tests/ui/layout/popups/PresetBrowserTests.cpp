/*
 * Tests the preset browser and the header's preset combo with real preset files in a temporary
 * home. Presets are saved with different tempos, so a test can tell from the bpm parameter, or
 * from a file's bytes, which preset was loaded or copied. Imports run through the browser's own
 * button, with a script standing in for the file dialog, and then through the alerts that answer()
 * clicks. The user presets folder is what the browser lists, while the "Downloads" folder holds
 * files to import.
 */
#include "core/AppConstants.h"
#include "plugin/DataFolders.h"
#include "plugin/presets/PresetManager.h"
#include "plugin/presets/StateBlock.h"
#include "support/TemporaryHome.h"
#include "ui/components/presets/PresetCombo.h"
#include "ui/layout/popups/PopUpTestSupport.h"
#include "ui/layout/popups/presets/MainPresetsPopUpComponent.h"

#include "platform/FileChooser.h"
#include "plugin/preferences/FavoritesManager.h"

namespace
{
using namespace Orvanta;
using Browser = UI::Layout::MainPresetsPopUpComponent;
using Platform::FileChooser;

class PresetBrowser : public Testing::EditorWithPopUps
{
protected:
    PresetBrowser()
    {
        // savePreset() writes files here, so the folder has to be there before a test starts.
        outside.createDirectory();
        openEditor();
    }

    PresetManager& presets() { return processor->getPresetManager(); }

    juce::File userPreset(const juce::String& name) const
    {
        return Plugin::getUserPresetsFolder().getChildFile(name + ".o3p");
    }

    /** A preset of the processor's present state, saved with this tempo. */
    juce::File savePreset(const juce::File& file, float bpm)
    {
        // The processor keeps this tempo after the save, so a test that must recognise a later
        // load sets another value in between.
        processor.set(ParameterIds::bpm, bpm);
        // Saving leaves the current preset as it was; the rescan that follows is what makes the
        // new file known to the browser.
        EXPECT_TRUE(presets().savePreset(file, PresetManager::MakeCurrent::no));
        presets().rescanAndUpdate();
        Testing::pumpPendingMessages();
        return file;
    }

    Browser& openBrowser()
    {
        // Goes through the name area of the header combo, as a user does; clicks elsewhere on the
        // combo may do something else or nothing.
        Testing::Ui::click(layout().getPresetCombo(), juce::Point<int>(60, 24));
        Testing::pumpPendingMessages();
        auto* browser = dynamic_cast<Browser*>(popUps().getVisiblePopUp());

        if (browser == nullptr)
            throw std::runtime_error("The preset browser did not open");

        return *browser;
    }

    /** Imports the file through the "Import" category and its button. */
    void import(Browser& browser, const juce::File& file)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // an import run in either case.
        ASSERT_TRUE(clickRow(browser.getCategoryList(), "Import"));
        ASSERT_TRUE(browser.getImportButton().isVisible());
        // Answers the file dialog with this file. It must stay in scope until the messages are
        // pumped, as the dialog's answer may be handled there.
        const FileChooser::ScopedScript script(file);
        Testing::Ui::click(browser.getImportButton());
        Testing::pumpPendingMessages();
    }

    juce::StringArray userPresetNames() const
    {
        juce::StringArray names;

        for (const auto& file : Plugin::getUserPresetsFolder().findChildFiles(juce::File::findFiles, false))
            names.add(file.getFileName());

        // The order in which a folder gives its files is not fixed, so names are sorted. "Song
        // 2.o3p" comes before "Song.o3p" because a space sorts before a dot.
        names.sort(true);
        return names;
    }

    static juce::MemoryBlock contentsOf(const juce::File& file)
    {
        // A file that does not exist gives an empty block, so comparing two missing files would
        // pass.
        juce::MemoryBlock data;
        file.loadFileAsData(data);
        return data;
    }

    const juce::File outside = Testing::testHome().getChildFile("Downloads");
};

// Runs the same name clash once for each answer and compares the files on disk afterwards.
TEST_F(PresetBrowser, ImportingANameThatExistsAsksAndKeepsBothReplacesOrCancels)
{
    // Holds the button to press, the files expected afterwards in sorted order, and whether "Song"
    // ends up with the imported contents.
    const struct
    {
        const char* answer;
        juce::StringArray files;
        bool songIsReplaced;
    } cases[] {
        { "Keep Both", { "Song 2.o3p", "Song.o3p" }, false },
        { "Replace", { "Song.o3p" }, true },
        { "Cancel", { "Song.o3p" }, false },
    };

    for (const auto& [answerText, files, songIsReplaced] : cases)
    {
        // Clears what the previous case left; the "Song 2.o3p" from "Keep Both" would otherwise
        // spoil the file list of "Replace".
        for (const auto& file : Plugin::getUserPresetsFolder().findChildFiles(juce::File::findFiles, false))
            file.deleteFile();

        // The bytes are read before the import, since "Replace" overwrites this file.
        const auto original = contentsOf(savePreset(userPreset("Song"), 100.0f));
        const auto chosen = savePreset(outside.getChildFile("Song.o3p"), 140.0f);
        // Tempos of 100 and 140 make the two files differ; with equal files the checks below could
        // not tell a replaced preset from a kept one.
        ASSERT_NE(contentsOf(chosen), original);
        auto& browser = openBrowser();
        import(browser, chosen);

        EXPECT_EQ(answer(answerText), "Preset Already Exists") << answerText;

        // Cancelling ends the import, so the question about loading comes only after the other two
        // answers.
        if (juce::String(answerText) != "Cancel")
        {
            EXPECT_EQ(answer("Not Now"), "Load Imported Preset?") << answerText;
            EXPECT_EQ(browser.getCurrentCategory(), Browser::user) << "the user presets show";
        }

        EXPECT_EQ(userPresetNames(), files) << answerText;
        EXPECT_EQ(contentsOf(userPreset("Song")), songIsReplaced ? contentsOf(chosen) : original) << answerText;

        if (juce::String(answerText) == "Keep Both")
            EXPECT_EQ(contentsOf(userPreset("Song 2")), contentsOf(chosen));
        EXPECT_TRUE(browser.stagingFolder.findChildFiles(juce::File::findFiles, false, "Song*.o3p").isEmpty())
            << "no staging file is left";
        EXPECT_TRUE(warnings.isEmpty()) << warnings.joinIntoString("\n");
        // Each case starts from a closed browser, which openBrowser() then opens by clicking the
        // combo.
        popUps().hideAll();
    }
}

// Imports unusable files under a name that is already taken and expects one warning, no question
// and an untouched preset.
TEST_F(PresetBrowser, RefusesFilesThatAreNoPresetsBeforeAskingToReplaceOne)
{
    const auto original = contentsOf(savePreset(userPreset("Song"), 100.0f));
    // The size is passed along, so the text does not depend on a terminating zero.
    const juce::String magic(Plugin::StateBlock::magic.data(), Plugin::StateBlock::magic.size());

    // With linkTo set, the file becomes a symbolic link to that path and contents is not written
    // anywhere; the default lets the ordinary cases leave it out.
    struct Case
    {
        const char* name;
        juce::String contents;
        const char* message;
        const char* linkTo = nullptr;
    };

    // The cases get further one by one: a wrong extension, an empty file, text without the magic,
    // and the magic with nothing usable after it.
    std::vector<Case> cases {
        { "Song.txt", "text", "Choose a .o3p User Preset file." },
        { "Song.o3p", "", "The selected preset was empty or could not be imported." },
        { "Song.o3p", "a text that only has the name", "The selected preset could not be imported." },
        { "Song.o3p", magic + "but no state behind it", "The selected preset could not be imported." },
    };

#if JUCE_LINUX
    // A file of the system's that gives its size as nothing and has no end.
    cases.push_back({ "Song.o3p", "", "The selected preset could not be imported.", "/proc/self/pagemap" });
#endif

    for (const auto& [name, contents, message, linkTo] : cases)
    {
        const auto file = outside.getChildFile(name);
        // Several cases share one file name, so the file of the previous case has to make way,
        // above all for a link.
        file.deleteFile();
        ASSERT_TRUE(linkTo != nullptr ? juce::File(linkTo).createSymbolicLink(file, true)
                                      : file.replaceWithText(contents));
        warnings.clear();

        auto& browser = openBrowser();
        import(browser, file);

        // Compares the whole list, so a second warning would fail as well as a wrong one.
        EXPECT_EQ(warnings, juce::StringArray(juce::String(Browser::importTitle) + ": " + message)) << contents;
        EXPECT_EQ(openAlert(), nullptr) << "nothing is offered to replace";
        // "Song.o3p" was there from the start, so this shows that nothing was added beside it.
        EXPECT_EQ(userPresetNames(), juce::StringArray("Song.o3p"));
        EXPECT_EQ(contentsOf(userPreset("Song")), original);
        EXPECT_TRUE(browser.stagingFolder.findChildFiles(juce::File::findFiles, false, "Song*.o3p").isEmpty());
        closeAlerts();
        popUps().hideAll();
    }
}

TEST_F(PresetBrowser, LoadsAnImportedPresetOnRequestAndCloses)
{
    const auto chosen = savePreset(outside.getChildFile("Fresh.o3p"), 133.0f);
    // Saving left the tempo at 133, so it is moved to 90; reading 133 at the end then proves that
    // the preset was loaded.
    processor.set(ParameterIds::bpm, 90.0f);

    auto& browser = openBrowser();
    import(browser, chosen);
    EXPECT_EQ(answer("Load"), "Load Imported Preset?");
    processor.settle();

    EXPECT_FALSE(browser.isVisible());
    // The current preset is the copy in the user presets folder, not the file that was chosen in
    // "Downloads".
    EXPECT_EQ(presets().getCurrentPreset().file, userPreset("Fresh"));
    EXPECT_FLOAT_EQ(processor.get(ParameterIds::bpm), 133.0f);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.joinIntoString("\n");
}

// Covers an import that succeeds and a load that then fails: the user gets a warning and the
// browser stays open.
TEST_F(PresetBrowser, SaysSoWhenTheImportedPresetCannotBeLoaded)
{
    const auto chosen = savePreset(outside.getChildFile("Fragile.o3p"), 133.0f);
    auto& browser = openBrowser();
    import(browser, chosen);

    // The file is damaged before the user answers; the load goes through a confirmation, so it must be checked first.
    ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; }));
    // The question comes after the copy is made, so the damage hits the very file that "Load"
    // reads.
    ASSERT_TRUE(userPreset("Fragile").replaceWithText("damaged"));
    EXPECT_EQ(answer("Load"), "Load Imported Preset?");

    EXPECT_EQ(warnings,
              texts({ juce::String(Browser::importTitle) + ": The preset was imported, but it could not be loaded." }));
    EXPECT_TRUE(browser.isVisible());
    // The failed load must not make the damaged file the current preset.
    EXPECT_NE(presets().getCurrentPreset().file, userPreset("Fragile"));
}

TEST_F(PresetBrowser, ShowsTheCurrentUserPresetByNameWithoutLoadingItAgain)
{
    savePreset(userPreset("Alpha"), 100.0f);
    savePreset(userPreset("Beta"), 110.0f);
    ASSERT_TRUE(presets().loadPreset(presets().makePreset(userPreset("Beta")), PresetManager::Load::direct));
    processor.settle();
    // Beta was saved at 110, so a tempo of 95 marks the state as edited; if opening the browser
    // loaded Beta again, it would return to 110.
    processor.set(ParameterIds::bpm, 95.0f);

    auto& browser = openBrowser();
    EXPECT_EQ(browser.getCurrentCategory(), Browser::user);
    EXPECT_EQ(browser.getCategoryList().getSelectedRow(), Browser::user);
    EXPECT_FALSE(browser.getPresetList().showPrimaryText) << "names alone";
    // The names are the secondary texts, which the list shows alone while showPrimaryText is off.
    EXPECT_EQ(shownTexts(browser.getPresetList(), false), texts({ "Alpha", "Beta" }));
    // Rows count from 0, so 1 is Beta, the preset loaded above.
    EXPECT_EQ(browser.getPresetList().getSelectedRow(), 1);

    processor.settle();
    EXPECT_FLOAT_EQ(processor.get(ParameterIds::bpm), 95.0f) << "the highlighted preset was not loaded again";
    saveScreenshots(*editor, "preset-browser");

    // "All" shows the category with each name, and a search narrows them 100 ms after the typing.
    ASSERT_TRUE(clickRow(browser.getCategoryList(), "All"));
    EXPECT_EQ(shownTexts(browser.getPresetList()),
              texts({ juce::String("User") + AppConstants::nameSeparator + "Alpha",
                      juce::String("User") + AppConstants::nameSeparator + "Beta" }));
    // Upper case finds "Beta" too, and "Alpha" does not match, which leaves one row.
    Testing::Ui::type(browser.getSearchField(), "BET");
    EXPECT_TRUE(Testing::pumpUntil([&] { return browser.getPresetList().getNumRows() == 1; }));

    // A click on a preset loads it and closes the browser.
    ASSERT_TRUE(clickRow(browser.getPresetList(), juce::String("User") + AppConstants::nameSeparator + "Beta"));
    processor.settle();
    EXPECT_FALSE(browser.isVisible());
    // The edited 95 has given way to the 110 that Beta was saved with, so this click did load it.
    EXPECT_FLOAT_EQ(processor.get(ParameterIds::bpm), 110.0f);
}

// Follows the combo from hover to star, then looks for the starred preset in the browser.
TEST_F(PresetBrowser, TheHeaderComboOffersItsButtonsOnHoverAndSharesTheStars)
{
    savePreset(userPreset("Song"), 100.0f);
    ASSERT_TRUE(presets().loadPreset(presets().makePreset(userPreset("Song")), PresetManager::Load::direct));
    processor.settle();

    auto& combo = layout().getPresetCombo();
    EXPECT_EQ(combo.getNameLabel().getText(), "Song");
    EXPECT_FALSE(combo.getSaveButton().isVisible());

    // The pointer comes over the combo, as the window's own events bring it.
    auto* peer = combo.getPeer();
    ASSERT_NE(peer, nullptr);
    // The peer expects a position in its own component's coordinates, so the combo's centre is
    // converted. Empty modifiers mean no button is down, which makes this a move and not a click.
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                           peer->getComponent().getLocalPoint(&combo, combo.getLocalBounds().getCentre()).toFloat(), {},
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           juce::Time::currentTimeMillis());
    EXPECT_TRUE(Testing::pumpUntil([&] { return combo.getSaveButton().isVisible(); }));
    EXPECT_TRUE(combo.getSaveButton().isVisible() && combo.getNextButton().isVisible());
    // The label gives up width to the buttons that appear beside it.
    EXPECT_EQ(combo.getNameLabel().getWidth(), UI::Components::PresetCombo::narrowedLabelWidth);
    saveScreenshots(*editor, "preset-combo-hover");

    // The right end, where no button lies, opens nothing; the name does.
    Testing::Ui::click(combo, juce::Point<int>(combo.getWidth() - 4, 4));
    EXPECT_EQ(popUps().getVisiblePopUp(), nullptr);

    Testing::Ui::click(combo.getStar());
    // A favourite is stored under the same text that "All" shows as the primary one, here "User",
    // the separator and "Song".
    const auto key = juce::String("User") + AppConstants::nameSeparator + "Song";
    EXPECT_TRUE(processor->getFavoritePresets().contains(key));

    // The star was set on the combo and is looked up in the browser, so both must use the same
    // favourites.
    auto& browser = openBrowser();
    ASSERT_TRUE(clickRow(browser.getCategoryList(), "Favourites"));
    EXPECT_EQ(shownTexts(browser.getPresetList()), juce::StringArray(key));
}
} // namespace
