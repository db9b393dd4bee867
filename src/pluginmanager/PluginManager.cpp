/*
 * Holds the list of known plug-ins and turns its entries into instances that are ready to play.
 * The list comes from the cache file, at first and whenever the watcher calls, or from a finished
 * scan, which also writes it back. A new list is swapped in under a write lock before listeners
 * hear of it, while look-ups copy what they need under a read lock. Messages that arise inside
 * buildPluginList are posted, so they reach listeners only after it returns.
 */
#include "pluginmanager/PluginManager.h"

#include "pluginmanager/ForeignCode.h"

namespace pluginmanager
{
namespace
{
const juce::String cacheFailureTitle = "Error Writing to Plugin Cache";

juce::String cacheFailureMessage()
{
    return "Failed to write to plugin cache file located at: \n" + PluginFiles::cache().getFullPathName()
           + "\n\nCheck to ensure you have write permissions for the given file and folder.";
}
} // namespace

// The watcher is declared last, so it is built after the members that its callback uses and
// destroyed before them.
PluginManager::PluginManager(juce::AudioProcessor& host)
    : processor(host), fileWatcher(PluginFiles::cache(), [this] { buildPluginList(); })
{
    formatManager.addDefaultFormats();
    scanner.addListener(this);
}

PluginManager::~PluginManager()
{
    scanner.removeListener(this);
}

void PluginManager::buildPluginList(Rescan rescan)
{
    // The new list is in place when this returns, but its announcement comes later. The posted
    // call reads the list when it runs, so it passes on the newest one.
    setKnownPlugins(PluginFiles::readCache());

    if (rescan == Rescan::yes)
        startScan();
    else
        post([](PluginManager& self) { self.announce(self.getKnownPlugins()); });
}

PluginList PluginManager::getKnownPlugins() const
{
    const juce::ScopedReadLock lock(knownPluginsLock);
    return knownPlugins;
}

std::optional<juce::PluginDescription> PluginManager::findPluginDescription(const juce::String& identifier) const
{
    return findKnown([&](const auto& known) { return known.matchesIdentifierString(identifier); });
}

void PluginManager::setPlaybackConfig(double newSampleRate, int newBlockSize)
{
    // Affects only instances made later. Until the first call they are prepared for 44100 and
    // 4096.
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
}

std::unique_ptr<PluginInstance> PluginManager::createPluginInstance(const juce::PluginDescription& requested)
{
    // Read once, so that the plug-in is loaded and prepared with the same values even if the
    // settings change meanwhile.
    const double rate = sampleRate;
    const int samplesPerBlock = blockSize;

    // Written as a negation so that a rate that is not a number is refused too.
    if (samplesPerBlock < 1 || !(rate > 0.0))
        return nullptr;

    // Only the uniqueId is compared, and the listed description is what gets loaded, not the
    // caller's.
    const auto known = findKnown([&](const auto& candidate) { return candidate.uniqueId == requested.uniqueId; });

    if (!known)
        return nullptr;

    const ScopedForeignCode foreignCode;
    juce::String error;
    auto plugin = formatManager.createPluginInstance(*known, rate, samplesPerBlock, error);

    if (plugin == nullptr)
        return nullptr;

    guardEditorCalls(*plugin);

    // The buses are settled before prepareToPlay below, since the layout decides how many channels
    // the instance sets up for.
    if (!requested.isInstrument)
        fitBusesToHost(*plugin, *known);

    plugin->enableAllBuses();

    PluginInstance::StateChanged stateChanged;

    // With nobody to tell, the function stays empty and PluginInstance installs no listener. The
    // lambda uses this manager, which must therefore outlive the instances it makes.
    if (reportStateChange)
        stateChanged = [this]
        {
            if (isReportingStateChanges)
                reportStateChange();
        };

    auto instance = std::make_unique<PluginInstance>(std::move(plugin), std::move(stateChanged));
    instance->prepareToPlay(rate, samplesPerBlock);
    return instance;
}

void PluginManager::reportStateChangesTo(PluginInstance::StateChanged report)
{
    reportStateChange = std::move(report);
    // An empty function lowers the flag, which silences instances made earlier. Those that report
    // do so through this manager, so they call the new function as well.
    isReportingStateChanges = reportStateChange != nullptr;
}

void PluginManager::fitBusesToHost(juce::AudioPluginInstance& plugin, const juce::PluginDescription& known) const
{
    plugin.releaseResources();

    const auto hostLayout = processor.getBusesLayout();

    if (known.isInstrument && plugin.checkBusesLayoutSupported(hostLayout))
    {
        plugin.setBusesLayout(hostLayout);
        return;
    }

    // A hosted plug-in cannot give up a bus, so only the main ones are set. Any others are fed silence.
    auto layout = plugin.getBusesLayout();

    // On a stereo host, an effect with a main input, a mono side-chain and a main output gets
    // stereo for both main buses and keeps the mono one. An empty list is skipped because set()
    // would append a bus the plug-in does not have.
    for (auto* buses : { &layout.inputBuses, &layout.outputBuses })
        if (!buses->isEmpty())
            buses->set(0, hostLayout.getMainOutputChannelSet());

    // If the plug-in refuses the layout it keeps its own, and PluginInstance bridges the different
    // channel count.
    plugin.setBusesLayout(layout);
}

void PluginManager::startScan()
{
    // Posted because this runs inside buildPluginList, from which listeners must not be called.
    post([](PluginManager& self) { self.listeners.call(&Listener::scanStarted); });

    // A scan that is already running will end by itself, and tell.
    scanner.scan({}, Kestrin::IgnoreFile::clear);
}

void PluginManager::scanProgress(const juce::String& formatName, float progress, const juce::String& nextFile)
{
    listeners.call([&](Listener& listener) { listener.scanProgress(formatName, progress, nextFile); });
}

void PluginManager::scanFinished(const PluginList& found, bool ok)
{
    // A failed or empty scan does not touch the cache. Listeners hear an empty list first, then
    // the cached one once the posted announcement arrives.
    if (!ok || found.isEmpty())
    {
        listeners.call(&Listener::scanEnded);
        announce({});
        buildPluginList();
        return;
    }

    // Set before anyone is told, so that a listener can create an instance from the new list at
    // once. A failed cache write only warns; the list stays in use.
    setKnownPlugins(found);

    if (!Kestrin::writeCache(found) && showWarning)
        showWarning(cacheFailureTitle, cacheFailureMessage());

    listeners.call(&Listener::scanEnded);
    announce(found);
}

void PluginManager::setKnownPlugins(PluginList plugins)
{
    const juce::ScopedWriteLock lock(knownPluginsLock);
    // After the swap the old list sits in the parameter and is freed once the lock is released, so
    // readers wait only for the swap.
    knownPlugins.swapWith(plugins);
}

void PluginManager::announce(const PluginList& plugins)
{
    listeners.call([&](Listener& listener) { listener.knownPluginsChanged(plugins); });
}

void PluginManager::post(std::function<void(PluginManager&)> call)
{
    // The message may arrive after the manager is gone; the weak reference is then null and the
    // call is dropped.
    juce::MessageManager::callAsync(
        [self = juce::WeakReference<PluginManager>(this), call = std::move(call)]
        {
            if (self != nullptr)
                call(*self);
        });
}

std::optional<juce::PluginDescription>
PluginManager::findKnown(const std::function<bool(const juce::PluginDescription&)>& matches) const
{
    // The lock is held while matches runs, so matches must not change the list. The first match is
    // returned as a copy, which stays valid when the list is replaced.
    const juce::ScopedReadLock lock(knownPluginsLock);
    const auto* found = std::find_if(knownPlugins.begin(), knownPlugins.end(), matches);
    return found != knownPlugins.end() ? std::optional(*found) : std::nullopt;
}
} // namespace pluginmanager
