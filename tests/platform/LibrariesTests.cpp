#include "platform/Libraries.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace Orvanta::Platform
{
namespace
{
const juce::String library = LOADABLE_LIBRARY;

bool isLoaded()
{
    auto* handle = dlopen(library.toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);

    if (handle != nullptr)
        dlclose(handle);

    return handle != nullptr;
}

TEST(ScopedLibraryPin, KeepsWhatWasLoadedWhileItLivedAndNothingElse)
{
    {
        juce::DynamicLibrary loadedBefore(library);
        ASSERT_TRUE(isLoaded());
        const ScopedLibraryPin pin;
    }
    EXPECT_FALSE(isLoaded());

    {
        juce::DynamicLibrary loadedMeanwhile;
        {
            const ScopedLibraryPin pin;
            ASSERT_TRUE(loadedMeanwhile.open(library));
        }
        ASSERT_NE(loadedMeanwhile.getFunction("loadableLibraryAnswer"), nullptr);
    }
    EXPECT_TRUE(isLoaded());
}
TEST(Libraries, LoadsALibraryForGood)
{
    EXPECT_FALSE(loadForGood(library + ".missing"));
    ASSERT_FALSE(isLoaded());

    EXPECT_TRUE(loadForGood(library));
    juce::DynamicLibrary(library).close();
    EXPECT_TRUE(isLoaded());
}
} // namespace
} // namespace Orvanta::Platform
