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
#endif
} // namespace Orvanta::Platform
