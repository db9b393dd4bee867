#include "platform/Folders.h"

#include "platform/Product.h"

#include <optional>

namespace Orvanta::Platform
{
namespace
{
constexpr auto makerFolderName = makerName;

std::optional<juce::File> overriddenHome()
{
    const auto path = juce::SystemStats::getEnvironmentVariable(homeVariable, {});

    if (path.isEmpty())
        return std::nullopt;

    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}

#if JUCE_LINUX
// JUCE maps both common folders to /opt, which users cannot write to.
juce::File xdgFolder(const char* variable, const char* defaultPath)
{
    const auto path = juce::SystemStats::getEnvironmentVariable(variable, {});
    return juce::File(path.startsWithChar('/') ? path : juce::String(defaultPath));
}

juce::File systemDataFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", "~/.config");
}

juce::File systemDocumentsFolder()
{
    return xdgFolder("XDG_DATA_HOME", "~/.local/share");
}

juce::File systemUserDataFolder()
{
    return systemDataFolder();
}
#else
juce::File systemDataFolder()
{
    return juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory);
}

juce::File systemDocumentsFolder()
{
    return juce::File::getSpecialLocation(juce::File::commonDocumentsDirectory);
}

juce::File systemUserDataFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
}
#endif

juce::File productFolderIn(const juce::File& parent)
{
    return parent.getChildFile(makerFolderName).getChildFile(productName);
}
} // namespace

juce::File dataFolder()
{
    const auto home = overriddenHome();
    return home ? home->getChildFile("data") : productFolderIn(systemDataFolder());
}

juce::File documentsFolder()
{
    const auto home = overriddenHome();
    return home ? home->getChildFile("documents") : productFolderIn(systemDocumentsFolder());
}

juce::File userDataFolder()
{
    return overriddenHome().value_or(systemUserDataFolder());
}

juce::File temporaryFolder()
{
    if (const auto home = overriddenHome())
        return home->getChildFile("temporary");

#if JUCE_LINUX
    // The system's is shared by every user, any of whom could make our folder in it first, and then read or replace
    // what we leave there for another program to take.
    return productFolderIn(systemDocumentsFolder()).getChildFile("temporary");
#else
    // The user's own here.
    return juce::File::getSpecialLocation(juce::File::tempDirectory);
#endif
}
} // namespace Orvanta::Platform
