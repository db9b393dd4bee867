/*
 * Exercises the settings file and the favorites kept in it, mostly by opening several Preferences
 * on one path as separate plugin instances would. Calling useTimeSlice directly stands in for the
 * watcher thread, which keeps the order of reads and writes fixed; one test runs the real thread
 * instead. Opening a fresh Preferences shows what is on disk, not what another object has in
 * memory.
 */
#include "plugin/preferences/FavoritesManager.h"
#include "plugin/preferences/Preferences.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <gmock/gmock.h>

using namespace Orvanta;
using testing::UnorderedElementsAre;

namespace
{
juce::File settingsFile()
{
    return Testing::testHome().getChildFile("Product/settings.pref");
}

// Notes the changes as text in the order they arrive, so "+A-A" means A was added and then
// removed.
struct Probe final : FavoritesManager::FavoritesListener
{
    void favoriteChanged(const juce::String& id, bool isFavorite) override
    {
        EXPECT_TRUE(juce::MessageManager::existsAndIsCurrentThread());
        heard << (isFavorite ? "+" : "-") << id;
    }

    juce::String heard;
};
} // namespace

TEST(Preferences, ChangesReachOtherInstancesAndADeletedFileComesBack)
{
    Preferences first(settingsFile(), nullptr);
    // Constructing the first instance is enough to create the file and its folder.
    ASSERT_TRUE(settingsFile().existsAsFile());
    Preferences second(settingsFile(), nullptr);

    EXPECT_EQ(first.getOrCreate("size", 1), juce::var(1));
    // The second default is ignored, because the first call already stored 1.
    EXPECT_EQ(first.getOrCreate("size", 2), juce::var(1));
    second.useTimeSlice();
    EXPECT_EQ(second.get("size"), juce::var(1));

    // Within the same second, and without changing the file's length.
    first.set("size", 3);
    second.useTimeSlice();
    EXPECT_EQ(second.get("size"), juce::var(3));

    // With the whole folder gone, the second instance writes the file again from memory. The fresh
    // Preferences below can have got the 3 only from disk.
    settingsFile().getParentDirectory().deleteRecursively();
    second.useTimeSlice();
    EXPECT_EQ(Preferences(settingsFile(), nullptr).get("size"), juce::var(3));
}

TEST(Preferences, IgnoresADamagedOrForeignFile)
{
    Preferences preferences(settingsFile(), nullptr);
    preferences.set("name", "kept");

    // Three bad files are prepared: one cut off 4 bytes early, one intact tree of another type,
    // and one with an invalid property name.
    juce::MemoryBlock cutShort;
    settingsFile().loadFileAsData(cutShort);
    cutShort.setSize(cutShort.getSize() - 4);

    juce::MemoryOutputStream foreign;
    juce::ValueTree("other").writeToStream(foreign);

    // Taken in, such a name would be written back in a form that no later start could read.
    juce::MemoryOutputStream notUtf8;
    juce::ValueTree("preferences")
        .setProperty("name", "kept", nullptr)
        .setProperty("tips", 1, nullptr)
        .writeToStream(notUtf8);
    // The name is stored as plain text, so the search finds it in the written bytes. Its first
    // letter becomes 0x80, a byte that cannot begin a UTF-8 character.
    auto badName = notUtf8.getMemoryBlock();
    const std::string_view tips = "tips";
    *std::search(badName.begin(), badName.end(), tips.begin(), tips.end()) = static_cast<char>(0x80);

    int writes = 0;

    for (const auto& contents : { cutShort, foreign.getMemoryBlock(), badName })
    {
        settingsFile().replaceWithData(contents.getData(), contents.getSize());
        preferences.useTimeSlice();
        EXPECT_EQ(preferences.get("name"), juce::var("kept"));

        // The counter makes each value new, so set has a change to write. The write must put the
        // kept name back on disk in place of the bad contents.
        preferences.set("writes", ++writes);
        EXPECT_EQ(Preferences(settingsFile(), nullptr).get("name"), juce::var("kept"));
    }
}

TEST(Preferences, SavingNeverDisturbsAReaderAndReportsFailure)
{
    Preferences preferences(settingsFile(), nullptr);
    preferences.set("size", 1);

    // Opened before the second save and read after it. The reader still gets the 1, so the save
    // must put a new file in place and not overwrite the open one.
    juce::FileInputStream reader(settingsFile());
    preferences.set("size", 2);
#if !JUCE_WINDOWS
    EXPECT_EQ(juce::ValueTree::readFromStream(reader)["size"], juce::var(1));
#endif

    // A path below an ordinary file can never be created. Saving reports the failure, yet the
    // value remains usable in memory.
    Preferences homeless(settingsFile().getChildFile("inside a file"), nullptr);
    homeless.set("size", 5);
    EXPECT_FALSE(homeless.save());
    EXPECT_EQ(homeless.get("size"), juce::var(5));
}

TEST(FavoritesManager, KeepsItsOwnListAcrossRestarts)
{
    // Contains a character outside ASCII, to show that such an id survives being written and read
    // back.
    const juce::String id(juce::CharPointer_UTF8("Pads \xc2\xb7 Warm"));
    {
        Preferences preferences(settingsFile(), nullptr);
        FavoritesManager presets(preferences, "Presets"), motions(preferences, "Motions");
        Probe probe;
        presets.addListener(&probe);

        // Just two of these five calls change anything. Adding A again, removing B that was never
        // added and adding an empty id notify no one.
        presets.setFavorite("A", {}, true);
        presets.setFavorite("A", {}, true);
        presets.setFavorite("B", {}, false);
        presets.setFavorite("", {}, true);
        presets.setFavorite("A", {}, false);
        EXPECT_EQ(probe.heard, "+A-A");

        presets.setFavorite(id, {}, true);
        EXPECT_TRUE(presets.contains(id));
        EXPECT_FALSE(motions.contains(id));
    }

    // The block above has closed its Preferences, so this one has to read the list from the file.
    Preferences preferences(settingsFile(), nullptr);
    EXPECT_THAT(FavoritesManager(preferences, "Presets").getFavorites(), UnorderedElementsAre(id));
}

TEST(FavoritesManager, HearsOfAnotherInstancesChangesOnTheMessageThread)
{
    Preferences theirPreferences(settingsFile(), nullptr);
    FavoritesManager theirs(theirPreferences, "Presets");
    theirs.setFavorite("A", {}, true);

    // Declared before the Preferences that use it, so it is destroyed after them.
    juce::TimeSliceThread watcher("File Watcher Thread");
    Preferences preferences(settingsFile(), &watcher);
    FavoritesManager ours(preferences, "Presets");
    Probe probe;
    ours.addListener(&probe);

    // Our list was loaded with A in it and the watcher is not running yet, so both changes wait in
    // the file and are found together once the thread starts.
    theirs.setFavorite("A", {}, false);
    theirs.setFavorite("B", {}, true);
    watcher.startThread();

    ASSERT_TRUE(Testing::pumpUntil([&] { return ours.contains("B"); }));
    // The removal is reported before the addition, and Probe checks that both arrive on the
    // message thread.
    EXPECT_EQ(probe.heard, "-A+B");
}

TEST(FavoritesManager, MigratesOldIdsByTheirFirstAlias)
{
    Preferences preferences(settingsFile(), nullptr);
    FavoritesManager motions(preferences, "Motions");

    for (const auto* id : { "old", "doubled", "present", "same", "other" })
        motions.setFavorite(id, {}, true);

    // The first alias for an id wins, so old becomes new and not wrong. doubled merges into
    // present, which is already a favorite. same stays as it is and absent is no favorite, so two
    // ids are migrated and five favorites become four.
    const FavoritesManager::Alias aliases[] {
        { "old", "new" }, { "old", "wrong" }, { "doubled", "present" }, { "same", "same" }, { "absent", "wrong" }
    };

    EXPECT_EQ(motions.migrateIds(aliases), 2);
    EXPECT_THAT(motions.getFavorites(), UnorderedElementsAre("new", "present", "same", "other"));
}
