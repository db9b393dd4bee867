#pragma once

#include "pluginmanager/FileWatcher.h"
#include "pluginmanager/Kestrin.h"
#include "pluginmanager/PluginInstance.h"

#include <optional>

namespace pluginmanager
{
/** The program's door to other makers' plug-ins. It keeps the list that the scanner program wrote, reloads it when
    that file changes, and makes instances that are ready to play.

    The two look-ups and `setPlaybackConfig` may be called from any thread, the rest from the message thread. */
class PluginManager final : private Kestrin::Listener
{
public:
    /** Called on the message thread, and never from within `buildPluginList`. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual void knownPluginsChanged(const PluginList&) {}
        virtual void scanStarted() {}
        virtual void scanEnded() {}
        virtual void scanProgress(const juce::String& /*formatName*/, float /*progress*/, const juce::String& /*next*/)
        {
        }
    };

    enum class Rescan
    {
        no,
        yes
    };

    /** The list is empty until the first `buildPluginList`. Effects are given the main output layout of `host`. */
    explicit PluginManager(juce::AudioProcessor& host);

    /** Tells the user of a failure, such as a plug-in list that could not be kept; the owner shows it. */
    std::function<void(const juce::String& title, const juce::String& message)> showWarning;
    ~PluginManager() override;

    /** Reloads the list from the cache file, and on request scans from within this process. */
    void buildPluginList(Rescan rescan = Rescan::no);

    PluginList getKnownPlugins() const;

    /** Takes a text made by juce::PluginDescription::createIdentifierString. */
    std::optional<juce::PluginDescription> findPluginDescription(const juce::String& identifier) const;

    /** Sets what new instances are prepared for. */
    void setPlaybackConfig(double newSampleRate, int newBlockSize);

    /** Null for a plug-in that is not in the list or fails to load, and while the playback settings are not valid. */
    std::unique_ptr<PluginInstance> createPluginInstance(const juce::PluginDescription& requested);

    /** Whom the instances made from now on tell that their state may have changed, until `stopReportingStateChanges`:
        see PluginInstance::StateChanged for when, and on which threads. Message thread. */
    void reportStateChangesTo(PluginInstance::StateChanged report);
    void stopReportingStateChanges() { isReportingStateChanges = false; }

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

private:
    void scanProgress(const juce::String& formatName, float progress, const juce::String& nextFile) override;
    void scanFinished(const PluginList& found, bool ok) override;

    void startScan();
    void setKnownPlugins(PluginList plugins);
    void announce(const PluginList& plugins);
    void post(std::function<void(PluginManager&)> call);
    void fitBusesToHost(juce::AudioPluginInstance& plugin, const juce::PluginDescription& known) const;

    std::optional<juce::PluginDescription>
    findKnown(const std::function<bool(const juce::PluginDescription&)>& matches) const;

    juce::AudioProcessor& processor;
    juce::AudioPluginFormatManager formatManager;

    PluginInstance::StateChanged reportStateChange;
    std::atomic<bool> isReportingStateChanges { false };
    Kestrin scanner { formatManager, Kestrin::SearchType::all };

    PluginList knownPlugins;
    juce::ReadWriteLock knownPluginsLock;
    juce::ListenerList<Listener> listeners;

    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 4096 };

    FileWatcher fileWatcher;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PluginManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginManager)
};
} // namespace pluginmanager
