/*
 * Proves that a named lock has one holder at a time, that its file is kept in a folder only the
 * user can enter, and that a link in that folder's place is refused. Both tests work under the
 * temporary home, and permissionsOf reads the mode bits.
 */
#include "platform/PrivateFiles.h"
#include "platform/UserLock.h"

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Orvanta::Platform
{
namespace
{
using FileStatus = struct stat;

using namespace Testing;

mode_t permissionsOf(const juce::File& file)
{
    // Zeroed first, so a file that stat cannot read yields permissions 0, which fails both
    // expectations, and not leftover memory.
    FileStatus status {};
    ::stat(file.getFullPathName().toRawUTF8(), &status);
    return status.st_mode & 0777;
}

TEST(UserLock, LivesInTheUsersPrivateFolderAndIsHeldByOneHolderAtATime)
{
    UserLock first("scan"), second("scan"), other("another");

    ASSERT_TRUE(first.enter(0));
    EXPECT_FALSE(second.enter(20)) << "holders in one process exclude each other as well";
    EXPECT_TRUE(other.enter(0));

    const auto file = UserLock::fileFor("scan");
    EXPECT_TRUE(file.isAChildOf(testHome()));
    EXPECT_EQ(file.getParentDirectory(), privateFolder());
    EXPECT_EQ(permissionsOf(file), 0600u);
    EXPECT_EQ(permissionsOf(file.getParentDirectory()), 0700u);

    first.exit();
    EXPECT_TRUE(second.enter(0));
    EXPECT_FALSE(first.enter(0));
}

TEST(UserLock, IsNotTakenThroughALinkThatLeadsElsewhere)
{
    const auto elsewhere = testHome().getChildFile("elsewhere");
    ASSERT_TRUE(elsewhere.createDirectory().wasOk());
    const auto folder = privateFolder();
    ASSERT_TRUE(folder.has_value());

    // A folder that somebody put in its place as a link is not the user's private folder.
    ASSERT_TRUE(folder->deleteRecursively());
    // The link is made at the folder's path and points to elsewhere, so following it would lead
    // there.
    ASSERT_TRUE(elsewhere.createSymbolicLink(*folder, true));

    UserLock lock("scan");
    EXPECT_FALSE(privateFolder().has_value());
    EXPECT_FALSE(lock.enter(0));
}
} // namespace
} // namespace Orvanta::Platform
