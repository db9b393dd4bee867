#include "platform/Folders.h"

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace Orvanta::Platform
{
using namespace Testing;

TEST(Folders, AllLieUnderTheOverriddenHome)
{
    EXPECT_EQ(dataFolder(), testHome().getChildFile("data"));
    EXPECT_EQ(documentsFolder(), testHome().getChildFile("documents"));
    EXPECT_EQ(userDataFolder(), testHome());
    EXPECT_TRUE(temporaryFolder().isAChildOf(testHome()));
}

#if JUCE_LINUX
TEST(Folders, FollowTheXdgVariablesWhenTheyAreAbsolute)
{
    setEnvironmentVariable(homeVariable, {});
    setEnvironmentVariable("XDG_CONFIG_HOME", "/settings");
    setEnvironmentVariable("XDG_DATA_HOME", "not/absolute");

    EXPECT_EQ(dataFolder().getFullPathName(), "/settings/Orvanta/Orvanta 3");
    EXPECT_EQ(documentsFolder(), juce::File("~/.local/share/Orvanta/Orvanta 3"));
}

TEST(Folders, KeepTheirPassingFilesOutOfTheFolderThatEveryUserShares)
{
    // A file dragged out to another program, or a preset on its way to an export, lies where no other user can make
    // the folder first and then read or replace it.
    const ScopedEnvironmentVariable noHome(homeVariable, {});
    const ScopedEnvironmentVariable sharedTemporary("TMPDIR", "/shared");
    const ScopedEnvironmentVariable ownData("XDG_DATA_HOME", "/own");

    const auto isWithin = [](const juce::File& folder)
    { return temporaryFolder() == folder || temporaryFolder().isAChildOf(folder); };

    EXPECT_FALSE(isWithin(juce::File("/shared")));
    EXPECT_FALSE(isWithin(juce::File("/tmp")));
    EXPECT_TRUE(isWithin(documentsFolder()));
}
#endif
} // namespace Orvanta::Platform
