/*
 * Plants prepared text or damaged data where PluginFiles expects its files and checks what its
 * readers and writers make of it. put() places the content, the readers of PluginFiles take it in,
 * and customFolders() turns a folder list into something that can be compared. The tables of cases
 * work on the same few paths on disk, so a case has to replace or delete what the one before it
 * left there.
 */
#include "pluginmanager/PluginFiles.h"

#include "support/FilePermissions.h"
#include "support/TemporaryHome.h"
#include "support/plugins/TestPlugins.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace pluginmanager
{
namespace
{
using namespace Orvanta::Testing;

// Creates missing parent folders as well. A failed assertion here ends just this function, not the
// test that called it.
void put(const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE(file.create().wasOk() && file.replaceWithText(text));
}

// Gives full paths in the order of the list, so that a comparison covers order and duplicates too.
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
        // In file order. An element with another tag is passed over, which leaves A and C in the
        // first case; a wrong root element or XML that breaks off gives nothing at all, not a
        // partial list.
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
        // In the first case the quotes keep /b;c whole, the second /a is a duplicate, /A differs
        // in case and stays, and the relative path and the empty end are dropped. After a first
        // line of 0 the folders stand on one line; spread over two lines, none is taken.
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
    // A semicolon also separates entries, so /one;two comes back as one folder only if the writer
    // protects it.
    const std::vector<juce::String> paths { "/12\" mixes", "/one;two", "/it's", "/last;one" };
    juce::FileSearchPath folders;

    for (const auto& path : paths)
        folders.add(juce::File(path));

    ASSERT_TRUE(PluginFiles::writeCustomFolders(folders));
    EXPECT_EQ(customFolders(), paths);
}

// An unreadable list counts as empty, and the next write has to move the old content aside before
// the new list takes its place.
TEST(PluginFiles, KeepTheUsersListsAsideWhenTheyCannotBeRead)
{
    const struct
    {
        const char* name;
        juce::File file;
        std::function<bool()> isReadAsEmpty;
        std::function<bool()> writeNew;
        std::function<bool()> isReadAsNew;
    } lists[] {
        { "extra folders", PluginFiles::customFolders(), [] { return customFolders().empty(); },
          [] { return PluginFiles::writeCustomFolders(juce::FileSearchPath("/new")); },
          [] { return customFolders() == std::vector<juce::String> { "/new" }; } },
        { "bad plug-ins", PluginFiles::ignoreList(), [] { return PluginFiles::readIgnoreList().empty(); },
          [] { return PluginFiles::writeIgnoreList({ "VST3./new.vst3" }); },
          [] { return PluginFiles::readIgnoreList() == PluginFiles::IgnoreList { "VST3./new.vst3" }; } },
    };

    const juce::String text = "/mine;/theirs\r\nVST3./mine.vst3\r\n";
    juce::MemoryBlock notText(text.toRawUTF8(), text.getNumBytesAsUTF8());
    // The length is given because the data begins with a zero byte, where a C string would end.
    // The bytes 0xff and 0xfe occur in no valid UTF-8.
    notText.append("\0\xff\xfe", 3);

    for (const auto& list : lists)
    {
        const auto& file = list.file;
        // A list called name.txt would be kept beside it as "name (unreadable).txt".
        const auto keptAs =
            file.getSiblingFile(file.getFileNameWithoutExtension() + " (unreadable)" + file.getFileExtension());

        for (const auto* damage : { "no read access", "larger than any list", "a folder in its place", "not text" })
        {
            SCOPED_TRACE(juce::String(list.name) + ", " + damage);
            // Recursive, since one kind of damage leaves a folder at this path.
            file.deleteRecursively();
            keptAs.deleteRecursively();

            const auto damageIs = [&](const char* kind) { return juce::String(damage) == kind; };
            const auto original = damageIs("not text") ? notText : juce::MemoryBlock(text.toRawUTF8(), text.length());
            // Creating the child makes a folder at the list's own path, with the content one level
            // below.
            const auto placed = damageIs("a folder in its place") ? file.getChildFile("inside") : file;
            ASSERT_TRUE(placed.create().wasOk() && placed.replaceWithData(original.getData(), original.getSize()));

            if (damageIs("no read access"))
                ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0), 0);

            // 2^31 bytes is one more than a signed 32-bit size can hold. The text stays at the
            // start and the added part reads as zeros.
            if (damageIs("larger than any list"))
                std::filesystem::resize_file(file.getFullPathName().toStdString(), std::int64_t { 1 } << 31);

            {
                const FilePermissionsHonoured permissions;
                EXPECT_TRUE(list.isReadAsEmpty());
                ASSERT_TRUE(list.writeNew());
            }

            EXPECT_TRUE(list.isReadAsNew());
            juce::FileInputStream stream(keptAs.isDirectory() ? keptAs.getChildFile("inside") : keptAs);
            juce::MemoryBlock kept;
            // Reads no more than was planted, or the enlarged file would bring 2 GiB into memory.
            stream.readIntoMemoryBlock(kept, static_cast<ssize_t>(original.getSize()));
            EXPECT_EQ(kept, original) << "the list was written over";
            keptAs.deleteRecursively();
        }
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
    // A regular file cannot act as a parent folder, so preparing has to fail here, as it does for
    // an empty path.
    EXPECT_FALSE(prepareWritableFile(file.getChildFile("below a file")));
    EXPECT_FALSE(prepareWritableFile({}));
}
} // namespace
} // namespace pluginmanager
