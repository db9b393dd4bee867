#pragma once

#include "pluginmanager/Kestrin.h"
#include "support/MessageLoop.h"

namespace Orvanta::Testing
{
/** A scanner of both formats, with a record of what it tells its listeners. */
class ScanWatcher final : private pluginmanager::Kestrin::Listener
{
public:
    using Kestrin = pluginmanager::Kestrin;

    /** Long enough for any machine, however busy. */
    static constexpr std::chrono::milliseconds ampleTime = std::chrono::minutes(2);

    explicit ScanWatcher(const juce::File& folder, Kestrin::SearchType type = Kestrin::SearchType::all)
        : scanner(formats, type)
    {
        formats.addDefaultFormats();
        scanner.customSearchPaths.add(folder);
        scanner.probeTimeoutMs = static_cast<int>(ampleTime.count());
        scanner.addListener(this);
    }

    /** Scans to the end, and tells whether that went well. */
    bool scan(const pluginmanager::PluginList& known = {}, Kestrin::IgnoreFile ignoreFile = Kestrin::IgnoreFile::clear)
    {
        if (!start(known, ignoreFile) || !pumpUntil([this] { return outcome().has_value(); }, 2 * ampleTime))
            throw std::runtime_error("The scan did not start or did not end");

        return *result;
    }

    /** Starts a scan, which ends as the message loop runs; false when it did not start. */
    bool start(const pluginmanager::PluginList& known = {}, Kestrin::IgnoreFile ignoreFile = Kestrin::IgnoreFile::clear)
    {
        result.reset();
        progress.clear();
        return scanner.scan(known, ignoreFile);
    }

    /** Whether the scan went well, once it has ended. */
    std::optional<bool> outcome() const { return result; }

    juce::AudioPluginFormatManager formats;
    Kestrin scanner;
    pluginmanager::PluginList found;
    std::vector<float> progress;

private:
    void scanProgress(const juce::String&, float fraction, const juce::String&) override
    {
        progress.push_back(fraction);
    }

    void scanFinished(const pluginmanager::PluginList& plugins, bool ok) override
    {
        found = plugins;
        result = ok;
    }

    std::optional<bool> result;
};
} // namespace Orvanta::Testing
