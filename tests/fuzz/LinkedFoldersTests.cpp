// Every folder that the program searches, holding a link to the root, one to its parent and one to a sibling folder
// with something of the search's kind: each search ends, finds what the sibling holds, and the scanner logs what it
// skipped.

#include "core/data/chord_sets/ChordSetXml.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/data/chord_sets/UserChordSetsWatcher.h"
#include "fuzz/FuzzRun.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/presets/PresetFolder.h"
#include "pluginmanager/PluginFiles.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/plugins/ScanWatcher.h"
#include "support/plugins/TestPlugins.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>

namespace Orvanta::Testing
{
namespace
{
/** A walk of the whole file system takes far longer. */
constexpr auto walkLimit = std::chrono::seconds(60);

/** Links to the root, the parent and a sibling in `folder`; the sibling is made and given back. */
juce::File linkAround(const juce::File& folder)
{
    const auto sibling = folder.getSiblingFile(folder.getFileName() + " Sibling");
    EXPECT_TRUE(folder.createDirectory().wasOk() && sibling.createDirectory().wasOk());

    for (const auto& [name, target] : { std::pair<const char*, juce::File> { "to root", juce::File("/") },
                                        { "to parent", folder.getParentDirectory() },
                                        { "to sibling", sibling } })
        EXPECT_TRUE(target.createSymbolicLink(folder.getChildFile(name), true));

    return sibling;
}

/** Runs the message loop until the search has ended: one that does not end within the limit cannot be stopped, and
    so ends the test program, as a failure. */
void waitForTheEnd(const char* what, const std::function<bool()>& hasEnded)
{
    if (!pumpUntil(hasEnded, walkLimit))
    {
        std::fprintf(stderr, "The search of the %s did not end within %lld s\n", what,
                     static_cast<long long>(walkLimit.count()));
        std::_Exit(EXIT_FAILURE);
    }
}

/** Runs a search that returns only once it has ended on a thread of its own, as the message loop runs on this one. */
template <typename Search>
void expectToEnd(const char* what, Search&& search)
{
    auto done = std::async(std::launch::async, std::forward<Search>(search));
    waitForTheEnd(what, [&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    done.get();
}

juce::File writeChordSet(const juce::File& file, const juce::String& name)
{
    auto xml = Core::Data::ChordSetXml::create(juce::Uuid());
    Core::Data::ChordSetXml::setName(*xml, name);
    Core::Data::ChordSetXml::addChord(
        *xml, Core::MusicTheory::Voicing({ 60, 64, 67 }, Core::MusicTheory::Voicing::Source::user));
    EXPECT_TRUE(Core::Data::ChordSetXml::write(*xml, file).wasOk());
    return file;
}

juce::StringArray namesOf(const Core::Data::ChordSetPtrs& sets)
{
    juce::StringArray names;

    for (const auto& set : sets)
        names.add(set->name);

    return names;
}
} // namespace

TEST(LinkedFolders, ThePluginScanEndsFindsTheSiblingsPluginAndLogsWhatItSkipped)
{
    installProbe();
    const auto folder = testHome().getChildFile("Plugins");
    placePlugin(TestPlugin::instrument, linkAround(folder));
    ScanWatcher watcher(folder);

    // The scanner searches on a thread of its own, and reports on the message thread.
    ASSERT_TRUE(watcher.start());
    waitForTheEnd("plug-in folder", [&] { return watcher.outcome().has_value(); });
    EXPECT_EQ(watcher.outcome(), true);

    ASSERT_EQ(watcher.found.size(), 1);
    EXPECT_EQ(watcher.found[0].name, "Test Instrument");
    EXPECT_TRUE(watcher.found[0].fileOrIdentifier.startsWith(folder.getChildFile("to sibling").getFullPathName()));

    const auto log = pluginmanager::PluginFiles::log().loadFileAsString();

    for (const auto* link : { "to root", "to parent" })
        EXPECT_TRUE(log.contains("Skipping folder " + folder.getChildFile(link).getFullPathName() + ": ")) << log;
}

TEST(LinkedFolders, ThePresetFolderIsSearchedToItsEndWithTheSiblingsPreset)
{
    const auto folder = testHome().getChildFile("Presets");
    ASSERT_TRUE(linkAround(folder).getChildFile("Evening.o3p").replaceWithText("state"));
    std::optional<Plugin::PresetFolder> presets;

    expectToEnd("preset folder", [&] { presets.emplace(folder, ".o3p", Plugin::PresetFolder::FileFilter()); });

    const auto found = presets->getPresets({});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].file, folder.getChildFile("to sibling").getChildFile("Evening.o3p"));
}

TEST(LinkedFolders, TheChordSetFoldersAreSearchedToTheirEndWithTheSiblingsSet)
{
    const auto folder = testHome().getChildFile("ChordSets");
    const auto sibling = linkAround(folder);
    writeChordSet(sibling.getChildFile("Linked.xml"), "Linked");
    Core::Data::ChordSets library(folder, testHome().getChildFile("Detections"));

    expectToEnd("chord-set folder", [&] { library.loadFolder(Core::Data::ChordSets::FolderKind::User, folder); });
    EXPECT_EQ(namesOf(library.getUserSets()), juce::StringArray("Linked"));

    // The watcher of the folder hears of a set that comes through the link.
    int changes = 0;
    std::optional<Core::Data::UserChordSetsWatcher> watcher;
    expectToEnd("watched chord-set folder", [&] { watcher.emplace(folder, [&] { ++changes; }); });
    writeChordSet(sibling.getChildFile("Later.xml"), "Later");
    expectToEnd("watched chord-set folder", [&] { watcher->useTimeSlice(); });
    EXPECT_TRUE(pumpUntil([&] { return changes > 0; }));

    // An imported folder brings the sets that it links to.
    expectToEnd("imported chord-set folder",
                [&] { EXPECT_TRUE(Plugin::PluginAudioProcessor::importChordSetFolder(folder)); });
    const auto imported = Plugin::getChordSetsFolder().getChildFile("ChordSets");
    EXPECT_TRUE(imported.getChildFile("Linked.xml").existsAsFile());
    EXPECT_TRUE(imported.getChildFile("Later.xml").existsAsFile());
}
} // namespace Orvanta::Testing
