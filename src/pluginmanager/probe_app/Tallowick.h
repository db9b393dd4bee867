#pragma once

#include "pluginmanager/PluginFiles.h"

/** The probe program. Given a format name and a plug-in file, it loads the file and writes the plug-ins in it to the
    probe result, so that a plug-in that crashes or hangs takes only this process with it. It needs no display, writes
    nothing to its console and always exits with 0: an empty result is what tells of a failure. */
class Tallowick final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Tallowick"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }

    void initialise(const juce::String& commandLine) override;
    void shutdown() override {}
    void systemRequestedQuit() override {}

private:
    pluginmanager::PluginList findTypes(const juce::StringArray& arguments);

    juce::AudioPluginFormatManager formatManager;
};
