/*
 * The tests drive the list of saved detections through its row menu and the button that clears the
 * detect row, and then compare what is shown with the files in the detection folder. The fixture
 * writes two chord-set files and has the list read them. A test then picks a menu item, answers
 * the question it opens and looks at list, folder and detect row. The tests that need files of
 * their own on show write them first and call reloadDetectionChordSets() after. The last test goes
 * the other way: it saves from the processor and checks the list against a fresh read of the
 * folder.
 */
#include "BrowseFixture.h"

#include "analysis/detection/DetectionTrack.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/tables/ChordsData.h"
#include "plugin/DataFolders.h"
#include "support/FullDisk.h"
#include "support/Screenshot.h"
#include "support/UiDriver.h"
#include "ui/components/AlertWindow.h"
#include "ui/layout/browse/BrowseComponentDetectMenuActions.h"

namespace
{
using namespace Orvanta;
using Item = UI::Layout::BrowseComponentDetectMenuActions::DetectMenuItem;

/** "Detect" with two detections saved in the detection folder. */
class DetectionEntries : public Testing::BrowsePage
{
protected:
    // The folder member is initialised before this body runs, so write() can already use it. The
    // base page exists before the two files do, hence the reload.
    DetectionEntries()
    {
        for (const auto* name : { "Detection One", "Detection Two" })
            write(name);

        list().reloadDetectionChordSets();
    }

    // The file name and the name attribute are the same text, which lets the tests find a set's
    // file by the name shown. The name goes into the XML as it is, so it must hold no quotes,
    // ampersands or angle brackets. Each call makes a new uuid: writing a name a second time gives
    // a different set.
    void write(const juce::String& name) const
    {
        folder.getChildFile(name + ".xml")
            .replaceWithText(
                "<CHORDSET version=\"2\" name=\"" + name + "\" uuid=\"" + juce::Uuid().toDashedString()
                + "\"><CHORD><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/><NOTE MIDI=\"67\"/></CHORD></CHORDSET>");
    }

    EntriesComponent& entries() const { return list().getEntriesColumn(); }

    // Sorted, with case counting, so that comparisons do not depend on the order in which the
    // column shows its rows. For a row number use rowOf(), which keeps the shown order.
    juce::StringArray names() const
    {
        juce::StringArray shown;

        for (const auto& set : entries().getEntries())
            shown.add(set->name);

        shown.sort(false);
        return shown;
    }

    // The enum value doubles as the id of the menu item. A failed ASSERT_TRUE leaves only this
    // helper, not the test that called it, so the checks after a pick still run.
    void pick(int row, Item item)
    {
        Testing::Ui::click(entries(), entries().getMenuIconBounds(row).getCentre().toInt());
        ASSERT_TRUE(Testing::Ui::pickMenuItem(UI::Layout::BrowseComponentDetectMenuActions::createMenu(),
                                              static_cast<int>(item)));
    }

    // Gives the first match in shown order, or -1 if the name is not listed. Rows move when
    // entries come and go, so the tests look a row up again before each use.
    int rowOf(const juce::String& name) const
    {
        const auto& shown = entries().getEntries();
        const auto found = std::ranges::find_if(shown, [&](const auto& set) { return set->name == name; });
        return found == shown.end() ? -1 : static_cast<int>(std::distance(shown.begin(), found));
    }

    /** The ways to answer a question of whether to delete. */
    enum class Answer
    {
        // The order matters: nameOf() uses these values as indexes, 0 to 2.
        cancel,
        escape,
        remove
    };

    static const char* nameOf(Answer answer)
    {
        // The array is a temporary, but the pointer returned is to a string literal and so
        // outlives it.
        return std::array { "Cancel", "Escape", "Delete" }[static_cast<size_t>(answer)];
    }

    /** Answers the question that is open, and returns its title and message as a screen reader reads them. */
    juce::String respond(Answer answer)
    {
        auto* alert = Testing::Ui::openModal();

        // ASSERT macros cannot be used in a function that returns a value, so a missing question
        // is recorded by hand. The empty string returned then also fails a caller that compares
        // the text.
        if (alert == nullptr)
        {
            ADD_FAILURE() << "nothing asked";
            return {};
        }

        // Read before answering, as the alert is expected to be gone afterwards.
        const auto asked = alert->getDescription();
        // The text up to the first full stop is the title, so "Delete Detection. Delete ..." gives
        // a picture name ending in "Delete Detection".
        Testing::saveScreenshot(*editor, "browse_delete_question_" + asked.upToFirstOccurrenceOf(".", false, false));

        // Escape goes in as a key press, while the other two choose a button by index: 1 deletes
        // and 0 cancels.
        if (answer == Answer::escape)
            Testing::Ui::press(*alert, juce::KeyPress(juce::KeyPress::escapeKey));
        else
            EXPECT_TRUE(Testing::Ui::chooseAnswer(*alert, answer == Answer::remove ? 1 : 0));

        // Closing may take some messages to get through, and callers look at the list and the
        // folder straight after this returns.
        EXPECT_TRUE(Testing::pumpUntil([] { return Testing::Ui::openModal() == nullptr; }));
        return asked;
    }

    static Core::MusicTheory::ChordPtr chordOf(const Testing::Keys& keys)
    {
        return Core::MusicTheory::ChordsData::getInstance()->identifyChord({ keys.begin(), keys.end() });
    }

    const juce::File folder = Plugin::getDetectionFolder();
};

TEST_F(DetectionEntries, RenameADetectionOnlyToANewName)
{
    ASSERT_EQ(names(), (juce::StringArray { "Detection One", "Detection Two" }));

    const struct
    {
        // Nothing typed, only spaces and the unchanged name all leave the detection as it was. In
        // the last case the spaces around the name are dropped, so "  Verse  " becomes "Verse", in
        // the list and as the file's name.
        const char* typed;
        const char* expected;
    } cases[] { { "", "Detection One" },
                { "   ", "Detection One" },
                { "Detection One", "Detection One" },
                { "  Verse  ", "Verse" } };

    // Only the last renames; until then the first detection keeps its name.

    for (const auto& [typed, expected] : cases)
    {
        pick(rowOf("Detection One"), Item::rename);
        auto* alert = Testing::Ui::openModal<UI::Components::AlertWindow>();
        ASSERT_NE(alert, nullptr) << typed;
        alert->getTextEditor("detectionName")->setText(typed, juce::sendNotificationSync);
        Testing::Ui::press(*alert->getTextEditor("detectionName"), juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(
            Testing::pumpUntil([] { return Testing::Ui::openModal<UI::Components::AlertWindow>() == nullptr; }));

        EXPECT_TRUE(names().contains(expected)) << typed;
        EXPECT_TRUE(folder.getChildFile(juce::String(expected) + ".xml").existsAsFile()) << typed;
    }
}

TEST_F(DetectionEntries, DeleteADetectionOnlyWhenTheUserSaysSo)
{
    // Removal comes last because every round looks for "Detection One" again, and the first two
    // answers must leave it there.
    for (const auto answer : { Answer::cancel, Answer::escape, Answer::remove })
    {
        pick(rowOf("Detection One"), Item::remove);
        EXPECT_EQ(respond(answer), "Delete Detection. Delete \"Detection One\"? This cannot be undone.");

        const auto kept = answer != Answer::remove;
        EXPECT_EQ(names().contains("Detection One"), kept) << nameOf(answer);
        EXPECT_EQ(folder.getChildFile("Detection One.xml").existsAsFile(), kept) << nameOf(answer);
        EXPECT_TRUE(names().contains("Detection Two")) << nameOf(answer);
        EXPECT_TRUE(folder.getChildFile("Detection Two.xml").existsAsFile()) << nameOf(answer);
    }
}

TEST_F(DetectionEntries, DeleteAllDetectionsOnlyWhenTheUserSaysSo)
{
    // Twelve more files, 3 to 14, join the two of the fixture, which makes the 14 that the
    // question counts.
    for (int i = 3; i <= 14; ++i)
        write("Detection " + juce::String(i));

    list().reloadDetectionChordSets();

    for (const auto answer : { Answer::cancel, Answer::escape, Answer::remove })
    {
        // Any row would do, as this item acts on the whole list and not on the row whose menu was
        // opened.
        pick(0, Item::removeAll);
        EXPECT_EQ(respond(answer), "Delete All Detections. Delete 14 detections? This cannot be undone.");

        const auto left = answer == Answer::remove ? 0 : 14;
        EXPECT_EQ(entries().getEntries().size(), static_cast<size_t>(left)) << nameOf(answer);
        EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false, "*.xml").size(), left) << nameOf(answer);
    }
}

TEST_F(DetectionEntries, ClearTheDetectRowOnlyWhenTheUserSaysSo)
{
    const auto detections = processor->getAnalyseArrangement();
    // Counts the clips anew at each call, so the same lambda serves before and after a change.
    const auto row = [&] { return Core::Analysis::DetectionTrack::getClipUids(*detections).size(); };

    // C major comes twice, and the question still speaks of 3: clips are counted, not different
    // chords.
    for (const auto& chord : { Testing::cMajor, Testing::gMajor, Testing::cMajor })
        Core::Analysis::DetectionTrack::appendChord(*detections, chordOf(chord), 3840.0);

    for (const auto answer : { Answer::cancel, Answer::escape, Answer::remove })
    {
        Testing::Ui::click(chordSetPanel().getDeleteAllButton());
        EXPECT_EQ(respond(answer), "Delete Detected Chords. Delete 3 detected chords? This cannot be undone.");

        EXPECT_EQ(row(), answer == Answer::remove ? 0u : 3u) << nameOf(answer);
        EXPECT_EQ(names(), (juce::StringArray { "Detection One", "Detection Two" })) << "the button keeps the files";
    }

    // The loop ended with the removal, so the row is empty by now.
    Testing::Ui::click(chordSetPanel().getDeleteAllButton());
    EXPECT_EQ(Testing::Ui::openModal(), nullptr) << "an empty row has nothing to ask about";
}

TEST_F(DetectionEntries, DeletingTheChosenDetectionEmptiesTheRowThatShowsIt)
{
    const auto detections = processor->getAnalyseArrangement();
    const auto row = [&] { return Core::Analysis::DetectionTrack::getClipUids(*detections).size(); };
    clickRow(entries(), rowOf("Detection One"));
    // The file holds a single chord, so one clip shows that the chosen detection has reached the
    // row. It may arrive some messages after the click.
    ASSERT_TRUE(Testing::pumpUntil([&] { return row() == 1u; }));

    pick(rowOf("Detection One"), Item::remove);
    respond(Answer::remove);

    EXPECT_EQ(names(), juce::StringArray { "Detection Two" });
    EXPECT_EQ(entries().getSelectedIndex(), -1);
    EXPECT_EQ(row(), 0u) << "the row showed what is gone";

    // The panel goes on as before.
    clickRow(entries(), rowOf("Detection Two"));
    EXPECT_TRUE(Testing::pumpUntil([&] { return row() == 1u; }));
    EXPECT_EQ(entries().getSelectedIndex(), rowOf("Detection Two"));
}

TEST_F(DetectionEntries, KeepTheChosenDetectionChosenAndInViewWhileTheFolderIsReadAgain)
{
    // With the fixture's two this makes 22 entries, meant to be more than the viewport can show.
    // The check that the view has scrolled down from 0 confirms it.
    for (int i = 0; i < 20; ++i)
        write("More " + juce::String(i));

    list().reloadDetectionChordSets();
    const auto last = static_cast<int>(entries().getEntries().size()) - 1;
    clickRow(entries(), last);
    // Taken by value, since the reload may put other elements in the list.
    const auto chosen = entries().getEntries()[static_cast<size_t>(last)];
    const auto position = list().getEntriesViewport().getViewPosition();
    ASSERT_EQ(entries().getSelectedIndex(), last);
    ASSERT_GT(position.y, 0);

    // The folder watcher reads the folder again whenever a file in it changes, as just after a detection was saved.
    write("Newest");
    list().reloadDetectionChordSets();
    const auto& shown = entries().getEntries();
    // Checked before it is used as an index: -1, for nothing chosen, would turn into a huge
    // size_t.
    ASSERT_TRUE(juce::isPositiveAndBelow(entries().getSelectedIndex(), static_cast<int>(shown.size())));
    // The uuid is compared and not the row, because the new entry may have moved the chosen one.
    EXPECT_EQ(shown[static_cast<size_t>(entries().getSelectedIndex())]->uuid, chosen->uuid);
    EXPECT_EQ(list().getEntriesViewport().getViewPosition(), position);

    // Once its file is gone, nothing is chosen.
    ASSERT_TRUE(folder.getChildFile(chosen->name + ".xml").deleteFile());
    list().reloadDetectionChordSets();
    EXPECT_EQ(entries().getSelectedIndex(), -1);
}

TEST_F(DetectionEntries, OpenNoMenuForADetectionWhoseFileIsGone)
{
    // There is no reload after this, so the list still shows both rows. Both files go, so it does
    // not matter which detection is in row 0.
    folder.getChildFile("Detection One.xml").deleteFile();
    folder.getChildFile("Detection Two.xml").deleteFile();

    Testing::Ui::click(entries(), entries().getMenuIconBounds(0).getCentre().toInt());
    // Gives a menu that opens late the chance to be counted.
    Testing::pumpPendingMessages();
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
TEST_F(DetectionEntries, AfterASaveTheDetectListIsWhatAFreshReadOfTheFolderLists)
{
    using SaveResult = Plugin::DetectionChordSetManager::SaveResult;
    auto& manager = processor->getDetectionChordSetManager();
    const auto detections = processor->getAnalyseArrangement();
    // Taken once and without seconds, so the cases below build their file names from the same
    // text.
    const auto stem = juce::Time::getCurrentTime().formatted("Detection_%Y-%m-%d_%H-%M");

    // Each set as the list shows it: its name, file, uuid and notes, in the order shown.
    const auto describe = [](const Core::Data::ChordSetPtrs& sets)
    {
        juce::StringArray described;

        for (const auto& set : sets)
        {
            juce::StringArray notes;

            for (const auto& voicing : set->voicings)
                for (const auto pitch : voicing->getPitches())
                    notes.add(juce::String(pitch));

            described.add(set->name + " | " + set->file.getFullPathName() + " | " + set->uuid.toDashedString() + " | "
                          + notes.joinIntoString(" "));
        }

        return described.joinIntoString("\n").toStdString();
    };

    const struct
    {
        // The cases run in this order in one folder and build on each other: the third deletes the
        // file that the second wrote.
        const char* what;
        std::function<void()> before;
        SaveResult expected;
    } cases[] {
        { "the first save", [] {}, SaveResult::saved },
        { "a name that is taken, by a file the list knows",
          [&]
          {
              write(stem + "(1)");
              list().reloadDetectionChordSets();
          },
          SaveResult::saved },
        { "a file that came into the folder unseen, newer than the rest, and one that went",
          [&]
          {
              // Unlike the case before, this one does not reload, so the save itself has to bring
              // the list up to date with both changes. The new file lies in a subfolder and has no
              // name attribute.
              ASSERT_TRUE(folder.getChildFile(stem + "(1).xml").deleteFile());
              ASSERT_TRUE(folder.getChildFile("Later").createDirectory().wasOk());
              folder.getChildFile("Later")
                  .getChildFile(stem + "(9).xml")
                  .replaceWithText("<CHORDSET version=\"2\" uuid=\"" + juce::Uuid().toDashedString()
                                   + "\"><CHORD><NOTE MIDI=\"62\"/><NOTE MIDI=\"65\"/></CHORD></CHORDSET>");
          },
          SaveResult::saved },
        { "a failed save", [] {}, SaveResult::failed },
    };

    for (const auto& [what, before, expected] : cases)
    {
        before();

        for (const auto& chord : { Testing::cMajor, Testing::gMajor, Testing::aMinor })
            Core::Analysis::DetectionTrack::appendChord(*detections, chordOf(chord), 3840.0);

        ASSERT_TRUE(manager.isPending()) << what;

        // No case expects this value, so a result that was never assigned would fail the check.
        auto result = SaveResult::nothingToSave;

        if (expected == SaveResult::failed)
        {
            // Lives to the end of this block, so the save meets the full disk but the fresh read
            // further down does not.
            const Testing::FullDisk full(16);
            result = manager.saveCurrentDetectionToChordSets();
        }
        else
        {
            result = manager.saveCurrentDetectionToChordSets();
        }

        EXPECT_EQ(result, expected) << what;
        // A failed save leaves the detection pending, so its chords can still be saved later.
        EXPECT_EQ(manager.isPending(), expected == SaveResult::failed) << what;

        // Built from the folders alone, it owes nothing to what the processor's library has kept
        // in memory, which makes it the measure for both lists below.
        const Core::Data::ChordSets fresh(Plugin::getChordSetsFolder(), folder);
        const auto read = describe(fresh.getDetectionSets());
        EXPECT_EQ(describe(processor->getChordSetLibrary().getDetectionSets()), read) << what;
        EXPECT_EQ(describe(entries().getEntries()), read) << what;

        // Nothing changed since, so the folder watcher's report of the save reads nothing and changes nothing: the
        // list is left as it is.
        EXPECT_FALSE(processor->getChordSetLibrary().refreshDetectionFolder(folder)) << what;
        const auto firstStar = [&]
        {
            for (int row = 0; row < static_cast<int>(entries().getEntries().size()); ++row)
                if (auto* star = entries().getFavouriteToggle(row))
                    return star;

            return static_cast<UI::Components::LinkedFavouritesToggle*>(nullptr);
        };
        ASSERT_NE(firstStar(), nullptr) << what;
        // The mark sits on the component itself. Had the reload built the rows anew, the star
        // found afterwards would be another object without it.
        firstStar()->getProperties().set("seen", true);
        list().reloadDetectionChordSets();
        EXPECT_EQ(describe(entries().getEntries()), read) << what;
        ASSERT_NE(firstStar(), nullptr) << what;
        EXPECT_TRUE(firstStar()->getProperties().contains("seen")) << what;

        manager.resetDetection();
    }

    // One warning for all four cases: the failed save gives it, and the three that succeed add
    // none.
    EXPECT_EQ(processor.warnings, juce::StringArray { Plugin::DetectionChordSetManager::saveFailureTitle });
}
} // namespace
