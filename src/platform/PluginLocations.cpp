/*
 * Builds the search paths for plug-ins and finds the two helper programs. On Windows the folders
 * are fixed; elsewhere an environment variable, when set, replaces the usual list.
 */
#include "platform/PluginLocations.h"

#include "platform/Folders.h"

namespace Orvanta::Platform
{
namespace
{
#if JUCE_WINDOWS
constexpr auto programExtension = ".exe";
#else
constexpr auto programExtension = "";

juce::FileSearchPath foldersFromEnvironment(const char* variable, const char* usualFolders)
{
    const auto list = juce::SystemStats::getEnvironmentVariable(variable, usualFolders);
    juce::FileSearchPath folders;

    // Blank and relative entries are dropped, while a leading ~ counts as absolute and becomes the
    // home folder: "~/.vst::mine:/usr/lib/vst" gives two folders.
    for (const auto& path : juce::StringArray::fromTokens(list, ":", ""))
        if (juce::File::isAbsolutePath(path))
            folders.addIfNotAlreadyThere(juce::File(path));

    return folders;
}
#endif

juce::File findProgram(const juce::String& name)
{
    const auto fileName = name + programExtension;
    const auto sibling = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getSiblingFile(fileName);
    // Only the sibling is tested, so the fallback is returned whether it exists or not.
    return sibling.existsAsFile() ? sibling : dataFolder().getChildFile(fileName);
}
} // namespace

juce::FileSearchPath defaultVstFolders()
{
#if JUCE_WINDOWS
    // The semicolon that ends the first literal keeps the folders on either side of the join
    // apart.
    return { "C:/Program Files/VSTPlugins;C:/Program Files/Steinberg/VSTPlugins;"
             "C:/Program Files (x86)/VstPlugins;C:/Program Files (x86)/Steinberg/VstPlugins" };
#else
    return foldersFromEnvironment(
        "VST_PATH", "~/.vst:~/.lxvst:/usr/local/lib/vst:/usr/local/lib/lxvst:/usr/lib/vst:/usr/lib/lxvst");
#endif
}

juce::FileSearchPath defaultVst3Folders()
{
#if JUCE_WINDOWS
    return { "C:/Program Files/Common Files/VST3;C:/Program Files (x86)/Common Files/VST3" };
#else
    return foldersFromEnvironment("VST3_PATH", "~/.vst3:/usr/local/lib/vst3:/usr/lib/vst3");
#endif
}

juce::File scannerProgram()
{
    return findProgram("Kestrin64");
}

juce::File probeProgram()
{
    return findProgram("Tallowick64");
}
} // namespace Orvanta::Platform
