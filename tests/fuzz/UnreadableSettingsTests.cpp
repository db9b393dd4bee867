// Settings files that exist but cannot be read, or are damaged: a start and a quit of the program leave their bytes,
// in place or moved aside under a name that says so, and the user is told once which file it was.

#include "Orvanta/standalone/StateFiles.h"
#include "fuzz/FuzzRun.h"
#include "plugin/DataFolders.h"
#include "plugin/preferences/FavoritesManager.h"
#include "plugin/preferences/Preferences.h"
#include "support/FilePermissions.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace Orvanta::Testing
{
namespace
{
using namespace Plugin;

enum class Damage
{
    noReadAccess,
    folderInItsPlace,
    largerThanAnySettings,
    garbage,
    cutShort,
    nestedDeep,

    /** Text of a value that is XML nested deep, as the standalone program's audio setup is kept. */
    nestedDeepInAValue,
};

constexpr std::array damages { Damage::noReadAccess, Damage::folderInItsPlace, Damage::largerThanAnySettings,
                               Damage::garbage,      Damage::cutShort,         Damage::nestedDeep };

const char* nameOf(Damage damage)
{
    constexpr std::array names { "no read access", "a folder in its place", "larger than any settings", "garbage",
                                 "cut short",      "nested deep",           "nested deep in a value" };
    return names[static_cast<size_t>(damage)];
}

/** What is in the file's place, to find it again: its size and its first bytes, or for a folder the file inside. */
struct Original
{
    juce::int64 size;
    juce::MemoryBlock head;

    static Original of(const juce::File& file)
    {
        if (file.isDirectory())
            return of(file.getChildFile("inside"));

        juce::FileInputStream stream(file);
        juce::MemoryBlock head;
        stream.readIntoMemoryBlock(head, 1 << 16);
        return { file.getSize(), head };
    }

    bool operator==(const Original&) const = default;
};

juce::MemoryBlock nested(const char* xmlRoot)
{
    if (xmlRoot != nullptr)
    {
        std::string text = std::string("<") + xmlRoot + ">";

        for (int level = 0; level < 200000; ++level)
            text += "<VALUE>";

        return { text.data(), text.size() };
    }

    return nestedTree("preferences", 200000);
}

void damage(const juce::File& file, Damage kind, const juce::MemoryBlock& whole, const char* xmlRoot)
{
    file.deleteRecursively();

    switch (kind)
    {
        case Damage::noReadAccess:
            ASSERT_TRUE(writeWhole(file, whole));
            ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0), 0);
            break;
        case Damage::folderInItsPlace:
            ASSERT_TRUE(writeWhole(file.getChildFile("inside"), whole));
            break;
        case Damage::largerThanAnySettings:
            ASSERT_TRUE(writeWhole(file, whole));
            std::filesystem::resize_file(file.getFullPathName().toStdString(), std::int64_t { 1 } << 31);
            break;
        case Damage::garbage:
            ASSERT_TRUE(writeWhole(file, juce::MemoryBlock("\x07garbage\xff\xfe", 10)));
            break;
        case Damage::cutShort:
            ASSERT_TRUE(writeWhole(file, { whole.getData(), whole.getSize() / 2 }));
            break;
        case Damage::nestedDeep:
            ASSERT_TRUE(writeWhole(file, nested(xmlRoot)));
            break;
        case Damage::nestedDeepInAValue:
        {
            // Deep enough to end a parser that recurses; JUCE's takes time that grows with the square of a value.
            std::string text = std::string("<") + xmlRoot + "><VALUE name=\"audioSetup\" val=\"";

            for (int level = 0; level < 50000; ++level)
                text += "&lt;a&gt;";

            text += std::string("\"/></") + xmlRoot + ">";
            ASSERT_TRUE(writeWhole(file, { text.data(), text.size() }));
            break;
        }
    }
}

/** Where the original is now: in its place, or beside it under another name. */
bool isKept(const juce::File& file, const Original& original)
{
    if (file.exists() && Original::of(file) == original)
        return true;

    for (const auto& sibling : file.getParentDirectory().findChildFiles(juce::File::findFilesAndDirectories, false))
        if (sibling != file && sibling.getFileName().contains("unreadable") && Original::of(sibling) == original)
            return true;

    return false;
}
} // namespace

TEST(UnreadableSettings, ThePreferencesAreKeptThroughAStartAndAQuitAndTheUserIsToldOnce)
{
    const auto file = getPreferencesFile();
    juce::MemoryBlock whole;

    {
        TestProcessor processor;
        processor->getFavoriteChordSets().setFavorite("a set", {}, true);
        whole = contentsOf(file);
    }

    for (const auto kind : damages)
    {
        SCOPED_TRACE(nameOf(kind));
        file.getParentDirectory().deleteRecursively();
        damage(file, kind, whole, nullptr);
        const auto original = Original::of(file);

        {
            const FilePermissionsHonoured permissions;
            TestProcessor processor;
            processor->getFavoriteChordSets().setFavorite("another set", {}, true);
            processor.settle();

            EXPECT_EQ(processor.warnings, juce::StringArray(Preferences::keptAsideTitle));
        }

        EXPECT_TRUE(isKept(file, original)) << "the settings were written over";

        // What the program wrote instead is read again at the next start, and nobody is told of it.
        TestProcessor again;
        again.settle();
        EXPECT_TRUE(again->getFavoriteChordSets().contains("another set"));
        EXPECT_TRUE(again.warnings.isEmpty());
    }
}

TEST(UnreadableSettings, TheStandaloneSettingsAreKeptThroughAStartAndAQuitAndTheUserIsToldOnce)
{
    const auto file = testHome().getChildFile("Standalone").getChildFile("Orvanta 3.settings");
    juce::MemoryBlock whole;

    {
        juce::String notice;
        const auto settings = Standalone::StateFiles::openSettings(file, notice);
        settings->setValue("windowX", 40);
        ASSERT_TRUE(settings->save());
        whole = contentsOf(file);
        EXPECT_TRUE(notice.isEmpty());
    }

    // JUCE's holder of the plug-in reads its audio setup as XML of its own, within a value.
    std::vector<Damage> kinds(damages.begin(), damages.end());
    kinds.push_back(Damage::nestedDeepInAValue);

    for (const auto kind : kinds)
    {
        SCOPED_TRACE(nameOf(kind));
        file.getParentDirectory().deleteRecursively();
        damage(file, kind, whole, "PROPERTIES");
        const auto original = Original::of(file);

        {
            const FilePermissionsHonoured permissions;
            juce::String notice;
            const auto settings = Standalone::StateFiles::openSettings(file, notice);
            EXPECT_TRUE(notice.contains(file.getFullPathName())) << notice << "|" << contentsOf(file).toString();
            EXPECT_EQ(settings->getXmlValue("audioSetup"), nullptr);
            settings->setValue("windowX", 80);
        }

        EXPECT_TRUE(isKept(file, original)) << "the settings were written over";

        juce::String notice;
        const auto settings = Standalone::StateFiles::openSettings(file, notice);
        EXPECT_EQ(settings->getIntValue("windowX"), 80);
        EXPECT_TRUE(notice.isEmpty());
    }
}
} // namespace Orvanta::Testing
