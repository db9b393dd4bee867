/*
 * Makes the built test plug-ins and the probe available to tests, either as symbolic links where a
 * scan looks or as entries written straight into the plug-in cache. Failures to link or load
 * throw, so a test stops there instead of failing later for an unclear reason.
 */
#include "support/plugins/TestPlugins.h"

#include "platform/PluginLocations.h"
#include "support/TemporaryHome.h"

namespace Orvanta::Testing
{
namespace
{
juce::File builtFile(TestPlugin plugin)
{
    // Indexed by the value of TestPlugin, so the paths must keep the order of its enumerators.
    constexpr std::array paths { INSTRUMENT_PATH, EFFECT_PATH,  CRASHING_PATH, HANGING_PATH,
                                 TALKATIVE_PATH,  REFUSED_PATH, MEDDLING_PATH };
    return juce::File(juce::String::fromUTF8(paths.at(static_cast<size_t>(plugin))));
}

void link(const juce::File& original, const juce::File& place)
{
    place.getParentDirectory().createDirectory();

    // A link can be made to a file that does not exist, hence the check of the original first.
    if (!original.exists() || !original.createSymbolicLink(place, true))
        throw std::runtime_error("Cannot link to " + original.getFullPathName().toStdString());
}
} // namespace

juce::File placePlugin(TestPlugin plugin, const juce::File& folder, const juce::String& name)
{
    const auto original = builtFile(plugin);
    const auto place =
        folder.getChildFile(name.isEmpty() ? original.getFileName() : name + original.getFileExtension());
    link(original, place);
    return place;
}

void installProbe()
{
    link(juce::File(juce::String::fromUTF8(PROBE_PATH)), Platform::probeProgram());
}

juce::PluginDescription installPlugin(TestPlugin plugin)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();

    juce::OwnedArray<juce::PluginDescription> found;

    // Loads the file in this process, so it suits only plug-ins that are sound to load here. A
    // format that does not recognise the file adds nothing.
    for (auto* format : formats.getFormats())
        format->findAllTypesForFile(found, builtFile(plugin).getFullPathName());

    if (found.size() != 1)
        throw std::runtime_error("Cannot load " + builtFile(plugin).getFullPathName().toStdString());

    // The cache is read, extended and written back, so plug-ins installed earlier in the test stay
    // known.
    auto known = pluginmanager::PluginFiles::readCache();
    known.add(*found.getFirst());
    pluginmanager::PluginFiles::writeCache(known);
    return known.getLast();
}

juce::PluginDescription describeMissingPlugin(const juce::String& name, int uniqueId)
{
    juce::PluginDescription description;
    description.name = description.descriptiveName = name;
    description.pluginFormatName = "VST";
    description.fileOrIdentifier = testHome().getChildFile("missing").getChildFile(name + ".so").getFullPathName();
    description.uniqueId = description.deprecatedUid = uniqueId;
    return description;
}

// Keeps the list's order and any repeated names.
std::vector<juce::String> namesOf(const pluginmanager::PluginList& plugins)
{
    std::vector<juce::String> names;

    for (const auto& plugin : plugins)
        names.push_back(plugin.name);

    return names;
}
} // namespace Orvanta::Testing
