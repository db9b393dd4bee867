#pragma once

#include "platform/UserLock.h"
#include "pluginmanager/PluginFiles.h"

#include <array>
#include <atomic>

namespace pluginmanager
{
/** Finds the plug-ins on the machine without loading any into this process: each new file goes to the probe program,
    and files that fail there are put on the ignore list. One scan of the user's runs at a time, on a thread of its
    own. Problems are logged, never shown. Message thread only, which is also where listeners are called. */
class Kestrin final
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** `progress` runs from 0 to 1 within each format. */
        virtual void scanProgress(const juce::String& /*formatName*/, float /*progress*/, const juce::String& /*next*/)
        {
        }

        /** Called once for each scan that started. `ok` is false when it could not run to its end. */
        virtual void scanFinished(const PluginList& /*found*/, bool /*ok*/) {}

        /** Called by whoever changes `customSearchPaths`. */
        virtual void customSearchPathsChanged(const juce::FileSearchPath&) {}
    };

    enum class SearchType
    {
        all = 0,
        effectsOnly = 1,
        instrumentsOnly = 2
    };

    enum class IgnoreFile
    {
        keep,
        clear
    };

    /** Indices into `searchPaths` and `formatNames`. */
    enum Format : size_t
    {
        vst,
        vst3,
        audioUnit
    };

    static constexpr std::array formatNames { "VST", "VST3", "AudioUnit" };

    class CustomScanner;

    /** Formats may still be added to `formats`, as long as no scan is running. */
    Kestrin(juce::AudioPluginFormatManager& formats, SearchType typeToFind);

    /** Stops a running scan and its probe. */
    ~Kestrin();

    /** Starts a scan that takes over `knownPlugins` without probing their files. False, and no listener will be
        called, when this one is scanning already. While another process of the user scans, the scan waits for it a
        little and then ends without ok; see wasHeldUpByAnotherScan(). */
    bool scan(const PluginList& knownPlugins, IgnoreFile ignoreFile);

    bool isScanning() const { return scanning; }

    /** The last scan that finished could not start because another one ran. */
    bool wasHeldUpByAnotherScan() const { return heldUpByAnotherScan; }

    /** How long a scan waits for one of another process to end. */
    static constexpr int anotherScanWaitMs = 2000;

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    /** False, leaving `plugins` empty, when there is no cache that lists any. */
    static bool readCache(PluginList& plugins);
    static bool writeCache(const PluginList& plugins);
    static bool saveCustomSearchPaths(const juce::FileSearchPath& folders);

    /** The folders of each format. A scan works on a copy of these, of the custom ones and of the time limit. */
    std::array<juce::FileSearchPath, formatNames.size()> searchPaths;

    /** The user's own folders, searched for every format. */
    juce::FileSearchPath customSearchPaths = PluginFiles::readCustomFolders();

    /** How long a plug-in may take to load before it counts as bad. */
    int probeTimeoutMs = 20000;

    juce::ListenerList<Listener> listeners;

private:
    class AsyncScanningThread;

    juce::AudioPluginFormatManager& formatManager;
    const SearchType searchType;
    juce::FileLogger logger;
    const bool canScan;

    std::atomic<bool> scanning { false };
    std::atomic<bool> heldUpByAnotherScan { false };

    /** One scan at a time among the processes of the user. */
    Orvanta::Platform::UserLock probeLock;
    std::unique_ptr<AsyncScanningThread> thread;

    JUCE_DECLARE_WEAK_REFERENCEABLE(Kestrin)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Kestrin)
};
} // namespace pluginmanager
