#include "pluginmanager/PluginFiles.h"

#include "support/FilePermissions.h"
#include "support/TemporaryHome.h"
#include "support/plugins/TestPlugins.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <sys/stat.h>

namespace pluginmanager
{
namespace
{
using namespace Orvanta::Testing;

void put(const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE(file.create().wasOk() && file.replaceWithText(text));
}

std::vector<juce::String> customFolders()
{
    const auto folders = PluginFiles::readCustomFolders();
    std::vector<juce::String> paths;

    for (int index = 0; index < folders.getNumPaths(); ++index)
        paths.push_back(folders[index].getFullPathName());

    return paths;
}

TEST(PluginFiles, TakesFromACacheOnlyWhatIsValid)
{
    const struct
    {
        const char* text;
        std::vector<juce::String> names;
    } cases[] {
        { R"(<cachedPlugins><PLUGIN name="A"/><OTHER name="B"/><PLUGIN name="C"/></cachedPlugins>)", { "A", "C" } },
        { R"(<plugins><PLUGIN name="A"/></plugins>)", {} },
        { R"(<cachedPlugins><PLUGIN name="A)", {} },
        { "no XML", {} },
    };

    for (const auto& [text, names] : cases)
    {
        put(PluginFiles::cache(), text);
        EXPECT_EQ(namesOf(PluginFiles::readCache()), names) << text;
    }
}

TEST(PluginFiles, ReadsBothFormsOfTheFolderList)
{
    const struct
    {
        const char* text;
        std::vector<juce::String> folders;
    } cases[] {
        { "/a; \"/b;c\";/a;/A;relative;", { "/a", "/b;c", "/A" } },
        { "0\n/a;/b", { "/a", "/b" } },
        { "0\n/a\n/b", {} },
        { "0", {} },
    };

    for (const auto& [text, folders] : cases)
    {
        put(PluginFiles::customFolders(), text);
        EXPECT_EQ(customFolders(), folders) << text;
    }
}

TEST(PluginFiles, KeepsFolderNamesWithQuotesAndSemicolons)
{
    const std::vector<juce::String> paths { "/12\" mixes", "/one;two", "/it's", "/last;one" };
    juce::FileSearchPath folders;

    for (const auto& path : paths)
        folders.add(juce::File(path));

    ASSERT_TRUE(PluginFiles::writeCustomFolders(folders));
    EXPECT_EQ(customFolders(), paths);
}

TEST(PluginFiles, KeepTheExtraFoldersAsideWhenTheyCannotBeRead)
{
    const auto file = PluginFiles::customFolders();
    const auto keptAs =
        file.getSiblingFile(file.getFileNameWithoutExtension() + " (unreadable)" + file.getFileExtension());
    const juce::String original = "/mine;/theirs";

    for (const auto* damage : { "no read access", "larger than any list", "a folder in its place" })
    {
        SCOPED_TRACE(damage);
        file.deleteRecursively();
        keptAs.deleteRecursively();

        if (juce::String(damage) == "a folder in its place")
            put(file.getChildFile("inside"), original);
        else
            put(file, original);

        if (juce::String(damage) == "no read access")
            ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0), 0);

        if (juce::String(damage) == "larger than any list")
            std::filesystem::resize_file(file.getFullPathName().toStdString(), std::int64_t { 1 } << 31);

        {
            const FilePermissionsHonoured permissions;
            EXPECT_TRUE(customFolders().empty());
            ASSERT_TRUE(PluginFiles::writeCustomFolders(juce::FileSearchPath("/new")));
        }

        EXPECT_EQ(customFolders(), std::vector<juce::String> { "/new" });
        const auto kept = keptAs.isDirectory() ? keptAs.getChildFile("inside") : keptAs;
        juce::FileInputStream stream(kept);
        EXPECT_EQ(stream.readString(), original) << "the list was written over";
        keptAs.deleteRecursively();
    }
}

TEST(PluginFiles, PreparesAFileByMakingItsFolder)
{
    const auto file = testHome().getChildFile("new/folder/file");
    EXPECT_TRUE(prepareWritableFile(file));
    EXPECT_TRUE(file.getParentDirectory().isDirectory());
    EXPECT_FALSE(file.exists());

    put(file, "text");
    EXPECT_TRUE(prepareWritableFile(file));
    EXPECT_FALSE(prepareWritableFile(file.getChildFile("below a file")));
    EXPECT_FALSE(prepareWritableFile({}));
}
} // namespace
} // namespace pluginmanager
