#pragma once

#include "pluginmanager/PluginFiles.h"
#include "support/plugins/LevelPlugin.h"

namespace Orvanta::Testing
{
enum class TestPlugin
{
    /** A VST3 named "Test Instrument" and a VST named "Test Effect", both stereo and without an editor. See
        LevelPlugin.h for what they do. */
    instrument,
    effect,

    /** VSTs that only the probe may load. The talkative one floods its output, but is sound. */
    crashing,
    hanging,
    talkative,
    refused,

    /** A VST that puts in an X error handler of its own as it is loaded, and has no editor. */
    meddling
};

/** Makes a plug-in appear in a folder. A VST may be given another name, without extension, which is then
    the name it is listed under. */
juce::File placePlugin(TestPlugin plugin, const juce::File& folder, const juce::String& name = {});

/** Puts the probe program where the scanner looks for it. */
void installProbe();

/** Adds the instrument or the effect to the plug-in cache, as a scan would, so that a manager knows it once it has
    loaded its list. The description's createIdentifierString() is the id that tracks choose it by. */
juce::PluginDescription installPlugin(TestPlugin plugin);

/** The description of a VST whose file does not exist. */
juce::PluginDescription describeMissingPlugin(const juce::String& name, int uniqueId);

std::vector<juce::String> namesOf(const pluginmanager::PluginList& plugins);
} // namespace Orvanta::Testing
