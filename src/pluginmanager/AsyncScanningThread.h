#pragma once

#include "pluginmanager/CustomScanner.h"

namespace pluginmanager
{
/** One scan from start to end. Made and destroyed by its scanner on the message thread, with the probe lock taken;
    it releases that lock when it is done. */
class Kestrin::AsyncScanningThread final : public juce::Thread
{
public:
    AsyncScanningThread(Kestrin& owner, const PluginList& alreadyKnown, IgnoreFile ignoreFileUse);
    ~AsyncScanningThread() override;

    void run() override;

private:
    void scanAllFormats();
    void scanFormat(juce::AudioPluginFormat& format, const juce::FileSearchPath& folders);
    bool takeOverKnownTypes(const juce::String& formatName, const juce::String& file);
    bool mustStop() const;

    PluginList collectSuitableTypes();
    void ignoreFailedFiles();
    void finish(const PluginList& found, bool ok, const char* logLine);

    void tellListeners(std::function<void(Kestrin::Listener&)> call);
    void log(const juce::String& line);

    Kestrin& scanner;
    const juce::WeakReference<Kestrin> weakScanner;

    const PluginList knownPlugins;
    const IgnoreFile ignoreFile;
    decltype(Kestrin::searchPaths) foldersByFormat;

    juce::KnownPluginList types;
    CustomScanner* prober = nullptr; // owned by `types`
    PluginFiles::IgnoreList ignored;
};
} // namespace pluginmanager
