#include "pluginmanager/probe_app/Tallowick.h"

#include "platform/Console.h"
#include "platform/Libraries.h"

namespace
{
bool isRefused(const juce::PluginDescription& type)
{
    return type.manufacturerName.equalsIgnoreCase("Halvern Audio") && type.name.containsIgnoreCase("Chain");
}
} // namespace

void Tallowick::initialise(const juce::String&)
{
    // The result file is the answer. JUCE logs each VST it loads, and plug-ins print what they like.
    Orvanta::Platform::silenceConsole();
    formatManager.addDefaultFormats();

    // The joined command line cannot tell quotes and blanks in a file name from those between arguments.
    const auto types = findTypes(getCommandLineParameterArray());

    // A refused plug-in gets no result, and is not unloaded either: the process idles until the scanner kills it.
    if (std::any_of(types.begin(), types.end(), isRefused))
        return;

    pluginmanager::PluginFiles::writeProbeResult(types);
    quit();
}

pluginmanager::PluginList Tallowick::findTypes(const juce::StringArray& arguments)
{
    if (arguments.size() != 2)
        return {};

    const auto& formatName = arguments[0];
    const auto& fileOrIdentifier = arguments[1];
    juce::OwnedArray<juce::PluginDescription> found;

    // JUCE unloads a VST's code as soon as it has listed it, and a toolkit that the plug-in brings may not be unloaded.
    // JUCE keeps a VST3's loaded itself.
    if (formatName == juce::VSTPluginFormat::getFormatName() && juce::File(fileOrIdentifier).existsAsFile())
        Orvanta::Platform::loadForGood(fileOrIdentifier);

    for (auto* format : formatManager.getFormats())
        if (format->getName() == formatName)
            format->findAllTypesForFile(found, fileOrIdentifier);

    pluginmanager::PluginList types;

    for (const auto* type : found)
        types.add(*type);

    return types;
}
