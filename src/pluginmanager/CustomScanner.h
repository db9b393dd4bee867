#pragma once

#include "pluginmanager/Kestrin.h"

namespace pluginmanager
{
/** Has the probe program list the plug-ins in a file, and remembers the files that yield none. It blocks while the
    probe runs, and gives up when the calling thread is asked to exit. Scanning thread only. */
class Kestrin::CustomScanner final : public juce::KnownPluginList::CustomScanner
{
public:
    explicit CustomScanner(int timeoutPerFileMs);

    bool findPluginTypesFor(juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                            const juce::String& fileOrIdentifier) override;

    /** The ignore keys of the files that are to blame for their failure. */
    const juce::StringArray& getFailedFiles() const { return failedFiles; }

    bool isProbeMissing() const { return probeMissing; }

private:
    enum class Verdict
    {
        good,
        bad,
        notExamined
    };

    Verdict runProbe(const juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier,
                     juce::OwnedArray<juce::PluginDescription>& result);

    const int timeoutMs;
    juce::StringArray failedFiles;
    bool probeMissing = false;
};
} // namespace pluginmanager
