/*
 * Builds small folder trees with links and a locked folder, and checks which entries a walk
 * reports. walkFolder calls visit for an entry, and the returned FolderStep says whether a folder
 * may be entered. Folders that the walk itself leaves out go to skipped, and those it could not
 * list go to unlisted as well. The tests collect the three streams and compare them as paths
 * relative to the walked folder.
 */
#include "platform/FolderWalk.h"

#include "support/FilePermissions.h"
#include "support/TemporaryHome.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace Orvanta::Platform
{
namespace
{
using testing::UnorderedElementsAre;

// Relative paths keep the expected lists independent of where the home lies, and name a link by
// its own place instead of its target's.
std::vector<std::string> relativeNames(const std::vector<juce::File>& files, const juce::File& folder)
{
    std::vector<std::string> names;

    for (const auto& file : files)
        names.push_back(file.getRelativePathFrom(folder).toStdString());

    return names;
}
} // namespace

TEST(FolderWalk, EntersEachRealFolderOnceAndSkipsWhatHoldsItOrTheSystem)
{
    const auto folder = Testing::testHome().getChildFile("walked");
    const auto sibling = Testing::testHome().getChildFile("sibling");
    ASSERT_TRUE(folder.getChildFile("a/b").createDirectory().wasOk());
    ASSERT_TRUE(folder.getChildFile("a/b/deep.txt").create().wasOk());
    ASSERT_TRUE(sibling.getChildFile("there.txt").create().wasOk());
    ASSERT_TRUE(folder.getChildFile("locked/hidden.txt").create().wasOk());
    ASSERT_TRUE(folder.getChildFile("z/last.txt").create().wasOk());
    // Without any permission bits the folder can be seen but not listed. The bits are given back
    // at the end of the test.
    ASSERT_EQ(::chmod(folder.getChildFile("locked").getFullPathName().toRawUTF8(), 0), 0);

    // "root" and "parent" hold the walked folder, "itself" and "a/b/up" lead back into it, and two
    // links share one sibling. Followed blindly, such links would repeat folders or never end.
    for (const auto& [link, target] : { std::pair<const char*, juce::File> { "root", juce::File("/") },
                                        { "parent", folder.getParentDirectory() },
                                        { "itself", folder },
                                        { "a/b/up", folder.getChildFile("a") },
                                        { "proc", juce::File("/proc/self") },
                                        { "sibling", sibling },
                                        { "sibling again", sibling },
                                        { "a/file link", sibling.getChildFile("there.txt") } })
        ASSERT_TRUE(target.createSymbolicLink(folder.getChildFile(link), true));

    std::vector<juce::File> files;
    std::vector<juce::File> skipped;
    std::vector<juce::File> unlisted;
    const Testing::FilePermissionsHonoured permissions;
    // A string_view need not end in a zero, so the length is passed along.
    const auto tellUnlisted = [&](std::string_view path)
    { unlisted.emplace_back(juce::String(path.data(), path.size())); };

    // The visitor always agrees to enter, so each folder left out was left out by the walk itself.
    walkFolder(folder, { .visit =
                             [&](const juce::File& entry, bool isFolder)
                         {
                             if (!isFolder)
                                 files.push_back(entry);

                             return FolderStep::enter;
                         },
                         .skipped = [&](const juce::File& passed, const juce::String&) { skipped.push_back(passed); },
                         .unlisted = tellUnlisted });

    // "there.txt" appears under "sibling" alone, as the second link to that folder is skipped. The
    // link to a file is reported like a file.
    EXPECT_THAT(relativeNames(files, folder),
                UnorderedElementsAre("a/b/deep.txt", "a/file link", "sibling/there.txt", "z/last.txt"));
    EXPECT_THAT(relativeNames(skipped, folder),
                UnorderedElementsAre("root", "parent", "itself", "a/b/up", "proc", "sibling again", "locked"));
    // Of those, only the one that is there and may not be listed hides what it holds. A folder that is not there
    // holds nothing.
    EXPECT_THAT(relativeNames(unlisted, folder), testing::ElementsAre("locked"));
    walkFolder(folder.getChildFile("missing"),
               { .visit = [](const juce::File&, bool) { return FolderStep::enter; }, .unlisted = tellUnlisted });
    EXPECT_EQ(unlisted.size(), 1u);
    // The folders in it that a walk enters, as the subfolders of the user's chord sets are listed.
    std::vector<juce::File> listed;

    // This lists one level, in order, and differs from the walk: both sibling links appear, and so
    // does "locked", while links to the root, the parent, the folder itself and /proc stay out.
    for (const auto& each : findFoldersToWalk(folder))
        listed.push_back(each);

    EXPECT_THAT(relativeNames(listed, folder), testing::ElementsAre("a", "locked", "sibling", "sibling again", "z"));
    ::chmod(folder.getChildFile("locked").getFullPathName().toRawUTF8(), 0700);
}

TEST(FolderWalk, EntersNoDeeperThanAskedNorWhereItIsToldNotTo)
{
    const auto folder = Testing::testHome().getChildFile("walked");
    ASSERT_TRUE(folder.getChildFile("one/two/three.txt").create().wasOk());
    ASSERT_TRUE(folder.getChildFile("passed/inside.txt").create().wasOk());
    std::vector<juce::File> found;

    // Entries directly in the folder have depth 0, so "one/two" at depth 1 is still visited and
    // "three.txt" at depth 2 is not. "passed" is reported before its answer keeps the walk out of
    // it.
    walkFolder(folder, { .visit =
                             [&](const juce::File& entry, bool)
                         {
                             found.push_back(entry);
                             return entry.getFileName() == "passed" ? FolderStep::pass : FolderStep::enter;
                         },
                         .maxDepth = 1 });

    EXPECT_THAT(relativeNames(found, folder), UnorderedElementsAre("one", "one/two", "passed"));
}
} // namespace Orvanta::Platform
