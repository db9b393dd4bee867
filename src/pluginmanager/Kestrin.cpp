#include "pluginmanager/Kestrin.h"

#include "platform/Folders.h"
#include "platform/PluginLocations.h"
#include "platform/Product.h"
#include "pluginmanager/AsyncScanningThread.h"

namespace pluginmanager
{
namespace
{
namespace Platform = Orvanta::Platform;

constexpr juce::int64 maxLogBytes = 128 * 1024;
} // namespace

Kestrin::Kestrin(juce::AudioPluginFormatManager& formats, SearchType typeToFind)
    : formatManager(formats),
      searchType(typeToFind),
      logger(PluginFiles::log(), juce::String(Platform::productName) + "Kestrin", maxLogBytes),
      canScan(PluginFiles::ignoreList().create().wasOk() && PluginFiles::ignoreList().existsAsFile()),
      probeLock(PluginFiles::scanLockName)
{
    logger.logMessage("Bad plugins path: " + PluginFiles::ignoreList().getFullPathName());
    logger.logMessage("Cache path: " + PluginFiles::cache().getFullPathName());
    logger.logMessage("Search type: " + juce::String(static_cast<int>(searchType)));
    logger.logMessage("Custom search paths: " + PluginFiles::customFolders().getFullPathName());
    logger.logMessage("Trying to find probe tool at: " + Platform::probeProgram().getFullPathName());
}

Kestrin::~Kestrin()
{
    thread.reset();
}

bool Kestrin::scan(const PluginList& knownPlugins, IgnoreFile ignoreFile)
{
    if (scanning)
    {
        logger.logMessage("Kestrin::scan() - ignored, already scanning");
        return false;
    }

    thread.reset();
    scanning = true;
    logger.logMessage("Kestrin::scan() - spinning up thread");
    thread = std::make_unique<AsyncScanningThread>(*this, knownPlugins, ignoreFile);
    thread->startThread();
    return true;
}

bool Kestrin::readCache(PluginList& plugins)
{
    plugins = PluginFiles::readCache();
    return !plugins.isEmpty();
}

bool Kestrin::writeCache(const PluginList& plugins)
{
    return PluginFiles::writeCache(plugins);
}

bool Kestrin::saveCustomSearchPaths(const juce::FileSearchPath& folders)
{
    return PluginFiles::writeCustomFolders(folders);
}
} // namespace pluginmanager
