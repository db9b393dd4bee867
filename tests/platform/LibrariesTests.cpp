#include "platform/Libraries.h"
#include "support/TemporaryHome.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace Orvanta::Platform
{
namespace
{
/** A library of the test's own, in its own folder: one that a test keeps loaded stays so until the program ends, and
    the tests share one program when it is run by hand. */
juce::String placeLibrary()
{
    const auto copy = Testing::testHome().getChildFile("loadable.so");
    EXPECT_TRUE(juce::File(LOADABLE_LIBRARY).copyFileTo(copy));
    return copy.getFullPathName();
}

bool isLoaded(const juce::String& library)
{
    auto* handle = dlopen(library.toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);

    if (handle != nullptr)
        dlclose(handle);

    return handle != nullptr;
}

TEST(ScopedLibraryPin, KeepsWhatWasLoadedWhileItLivedAndNothingElse)
{
    const auto library = placeLibrary();
    {
        juce::DynamicLibrary loadedBefore(library);
        ASSERT_TRUE(isLoaded(library));
        const ScopedLibraryPin pin;
    }
    EXPECT_FALSE(isLoaded(library));

    {
        juce::DynamicLibrary loadedMeanwhile;
        {
            const ScopedLibraryPin pin;
            ASSERT_TRUE(loadedMeanwhile.open(library));
        }
        ASSERT_NE(loadedMeanwhile.getFunction("loadableLibraryAnswer"), nullptr);
    }
    EXPECT_TRUE(isLoaded(library));
}

TEST(Libraries, LoadsALibraryForGood)
{
    const auto library = placeLibrary();
    EXPECT_FALSE(loadForGood(library + ".missing"));
    ASSERT_FALSE(isLoaded(library));

    EXPECT_TRUE(loadForGood(library));
    juce::DynamicLibrary(library).close();
    EXPECT_TRUE(isLoaded(library));
}
} // namespace
} // namespace Orvanta::Platform
