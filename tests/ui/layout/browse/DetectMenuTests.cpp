#include "BrowseFixture.h"

#include "core/data/chord_sets/ChordSets.h"
#include "plugin/DataFolders.h"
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
    DetectionEntries()
    {
        for (const auto* name : { "Detection One", "Detection Two" })
            write(name);

        list().reloadDetectionChordSets();
    }

    void write(const juce::String& name) const
    {
        folder.getChildFile(name + ".xml")
            .replaceWithText(
                "<CHORDSET version=\"2\" name=\"" + name + "\" uuid=\"" + juce::Uuid().toDashedString()
                + "\"><CHORD><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/><NOTE MIDI=\"67\"/></CHORD></CHORDSET>");
    }

    EntriesComponent& entries() const { return list().getEntriesColumn(); }

    juce::StringArray names() const
    {
        juce::StringArray shown;

        for (const auto& set : entries().getEntries())
            shown.add(set->name);

        shown.sort(false);
        return shown;
    }

    void pick(int row, Item item)
    {
        Testing::Ui::click(entries(), entries().getMenuIconBounds(row).getCentre().toInt());
        ASSERT_TRUE(Testing::Ui::pickMenuItem(UI::Layout::BrowseComponentDetectMenuActions::createMenu(),
                                              static_cast<int>(item)));
    }

    const juce::File folder = Plugin::getDetectionFolder();
};

TEST_F(DetectionEntries, RenameADetectionOnlyToANewName)
{
    ASSERT_EQ(names(), (juce::StringArray { "Detection One", "Detection Two" }));
    const auto rowOf = [this](const juce::String& name)
    {
        const auto& shown = entries().getEntries();
        const auto found = std::ranges::find_if(shown, [&](const auto& set) { return set->name == name; });
        return static_cast<int>(std::distance(shown.begin(), found));
    };

    const struct
    {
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

TEST_F(DetectionEntries, DeleteOneDetectionAndThenAll)
{
    pick(0, Item::remove);
    EXPECT_EQ(entries().getEntries().size(), 1u);
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false, "*.xml").size(), 1);

    pick(0, Item::removeAll);
    EXPECT_TRUE(entries().getEntries().empty());
    EXPECT_TRUE(folder.findChildFiles(juce::File::findFiles, false, "*.xml").isEmpty());
}

TEST_F(DetectionEntries, KeepTheChosenDetectionChosenAndInViewWhileTheFolderIsReadAgain)
{
    for (int i = 0; i < 20; ++i)
        write("More " + juce::String(i));

    list().reloadDetectionChordSets();
    const auto last = static_cast<int>(entries().getEntries().size()) - 1;
    clickRow(entries(), last);
    const auto chosen = entries().getEntries()[static_cast<size_t>(last)];
    const auto position = list().getEntriesViewport().getViewPosition();
    ASSERT_EQ(entries().getSelectedIndex(), last);
    ASSERT_GT(position.y, 0);

    // The folder watcher reads the folder again whenever a file in it changes, as just after a detection was saved.
    write("Newest");
    list().reloadDetectionChordSets();
    const auto& shown = entries().getEntries();
    ASSERT_TRUE(juce::isPositiveAndBelow(entries().getSelectedIndex(), static_cast<int>(shown.size())));
    EXPECT_EQ(shown[static_cast<size_t>(entries().getSelectedIndex())]->uuid, chosen->uuid);
    EXPECT_EQ(list().getEntriesViewport().getViewPosition(), position);

    // Once its file is gone, nothing is chosen.
    ASSERT_TRUE(folder.getChildFile(chosen->name + ".xml").deleteFile());
    list().reloadDetectionChordSets();
    EXPECT_EQ(entries().getSelectedIndex(), -1);
}

TEST_F(DetectionEntries, OpenNoMenuForADetectionWhoseFileIsGone)
{
    folder.getChildFile("Detection One.xml").deleteFile();
    folder.getChildFile("Detection Two.xml").deleteFile();

    Testing::Ui::click(entries(), entries().getMenuIconBounds(0).getCentre().toInt());
    Testing::pumpPendingMessages();
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
} // namespace
