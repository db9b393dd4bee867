#include "pluginmanager/AsyncScanningThread.h"

#include "platform/FolderWalk.h"
#include "platform/PluginLocations.h"

namespace pluginmanager
{
namespace
{
constexpr int stopTimeoutMs = 5000;

std::optional<size_t> findFormatIndex(const juce::String& name)
{
    for (size_t index = 0; index < Kestrin::formatNames.size(); ++index)
        if (name == Kestrin::formatNames[index])
            return index;

    return std::nullopt;
}

/** A plug-in may be a folder (a VST3 bundle), which the search does not enter. */
juce::StringArray findPluginFiles(juce::AudioPluginFormat& format, const juce::FileSearchPath& folders,
                                  const std::function<void(const juce::String&)>& log)
{
    juce::StringArray files;

    for (int index = 0; index < folders.getNumPaths(); ++index)
        Orvanta::Platform::walkFolder(folders[index],
                                      { .visit =
                                            [&](const juce::File& entry, bool)
                                        {
                                            if (!format.fileMightContainThisPluginType(entry.getFullPathName()))
                                                return Orvanta::Platform::FolderStep::enter;

                                            files.add(entry.getFullPathName());
                                            return Orvanta::Platform::FolderStep::pass;
                                        },
                                        .skipped = [&](const juce::File& folder, const juce::String& why)
                                        { log("Skipping folder " + folder.getFullPathName() + ": " + why); } });

    // One folder may lie within another, and the library inside a VST3 folder looks like a VST.
    files.removeDuplicates(false);

    if (format.getName() == Kestrin::formatNames[Kestrin::vst])
        files.strings.removeIf([](const juce::String& file) { return file.contains(".vst3/Contents/"); });

    return files;
}

bool isSuitable(const juce::PluginDescription& type, Kestrin::SearchType wanted)
{
    using enum Kestrin::SearchType;
    return wanted == all || wanted == (type.isInstrument ? instrumentsOnly : effectsOnly);
}

juce::String describe(const juce::PluginDescription& type)
{
    const juce::StringArray fields { type.pluginFormatName,
                                     type.fileOrIdentifier,
                                     type.category,
                                     type.manufacturerName,
                                     type.descriptiveName,
                                     type.version,
                                     "shared=" + juce::String(type.hasSharedContainer ? 1 : 0),
                                     "instr=" + juce::String(type.isInstrument ? 1 : 0),
                                     "input=" + juce::String(type.numInputChannels),
                                     "output=" + juce::String(type.numOutputChannels),
                                     "uid=0x" + juce::String::toHexString(type.uniqueId) };
    return fields.joinIntoString(" | ");
}
} // namespace

Kestrin::AsyncScanningThread::AsyncScanningThread(Kestrin& owner, const PluginList& alreadyKnown,
                                                  IgnoreFile ignoreFileUse)
    : Thread("AsyncScanningThread"),
      scanner(owner),
      weakScanner(&owner),
      knownPlugins(alreadyKnown),
      ignoreFile(ignoreFileUse),
      foldersByFormat(owner.searchPaths)
{
    for (auto& folders : foldersByFormat)
        folders.addPath(owner.customSearchPaths);

    auto customScanner = std::make_unique<CustomScanner>(owner.probeTimeoutMs);
    prober = customScanner.get();
    types.setCustomScanner(std::move(customScanner));
}

Kestrin::AsyncScanningThread::~AsyncScanningThread()
{
    stopThread(stopTimeoutMs);
}

void Kestrin::AsyncScanningThread::run()
{
    log("Kestrin::scan() - start");

    if (threadShouldExit())
        return finish({}, false, "Kestrin::scan() - aborted immediately after launch");

    scanner.heldUpByAnotherScan = !scanner.probeLock.enter(anotherScanWaitMs);

    if (scanner.heldUpByAnotherScan)
        return finish({}, false, "Kestrin::scan() - another scan is running");

    if (!scanner.canScan)
        return finish({}, false, "Kestrin::scan() - finished, can't scan");

    if (ignoreFile == IgnoreFile::keep)
        ignored = PluginFiles::readIgnoreList();

    scanAllFormats();
    const bool ranToTheEnd = !mustStop();

    if (prober->isProbeMissing())
        log("Can't start the probe tool at: " + Orvanta::Platform::probeProgram().getFullPathName());

    const auto found = collectSuitableTypes();
    ignoreFailedFiles();

    if (!PluginFiles::writeIgnoreList(ignored))
        log("Can't write the bad plugins to: " + PluginFiles::ignoreList().getFullPathName());

    finish(found, ranToTheEnd, "Kestrin::scan() - finished");
}

void Kestrin::AsyncScanningThread::scanAllFormats()
{
    for (auto* format : scanner.formatManager.getFormats())
    {
        const auto index = findFormatIndex(format->getName());

        if (!index || !format->canScanForPlugins() || mustStop())
            continue;

        // Audio Units are registered with the system and need no folders.
        if (const auto& folders = foldersByFormat[*index]; folders.getNumPaths() > 0 || index == audioUnit)
            scanFormat(*format, folders);
    }
}

void Kestrin::AsyncScanningThread::scanFormat(juce::AudioPluginFormat& format, const juce::FileSearchPath& folders)
{
    const auto formatName = format.getName();
    log("Starting scan: " + formatName + ": " + folders.toString());

    const auto files = findPluginFiles(format, folders, [this](const juce::String& line) { log(line); });

    for (int index = files.size() - 1; index >= 0 && !mustStop(); --index)
    {
        const auto& file = files[index];
        const bool isSkipped =
            takeOverKnownTypes(formatName, file) || ignored.contains(PluginFiles::ignoreKey(formatName, file));

        if (!isSkipped)
        {
            constexpr bool skipIfListed = false;
            juce::OwnedArray<juce::PluginDescription> typesInFile;
            types.scanAndAddFile(file, skipIfListed, typesInFile, format);
        }

        if (index == 0)
            break;

        const int remaining = isSkipped ? index + 1 : index;
        const float progress = 1.0f - static_cast<float>(remaining) / static_cast<float>(files.size());
        tellListeners([=, next = files[index - 1]](auto& listener)
                      { listener.scanProgress(formatName, progress, next); });
    }
}

bool Kestrin::AsyncScanningThread::takeOverKnownTypes(const juce::String& formatName, const juce::String& file)
{
    bool isKnown = false;

    // One file may hold many plug-ins.
    for (const auto& known : knownPlugins)
    {
        if (known.fileOrIdentifier == file && known.pluginFormatName == formatName)
        {
            types.addType(known);
            isKnown = true;
        }
    }

    if (isKnown)
        log("Skipping " + formatName + " " + file);

    return isKnown;
}

bool Kestrin::AsyncScanningThread::mustStop() const
{
    return threadShouldExit() || prober->isProbeMissing();
}

PluginList Kestrin::AsyncScanningThread::collectSuitableTypes()
{
    PluginList suitable;

    for (const auto& type : types.getTypes())
    {
        if (isSuitable(type, scanner.searchType))
        {
            suitable.add(type);
            log("Adding suitable plugin: " + describe(type));
        }
        else
        {
            const auto key = PluginFiles::ignoreKey(type.pluginFormatName, type.fileOrIdentifier);
            ignored.insert(key);
            log("Unsuitable plugin: " + key);
        }
    }

    return suitable;
}

void Kestrin::AsyncScanningThread::ignoreFailedFiles()
{
    for (const auto& key : prober->getFailedFiles())
    {
        ignored.insert(key);
        log("Bad plugin: " + key);
    }
}

void Kestrin::AsyncScanningThread::finish(const PluginList& found, bool ok, const char* logLine)
{
    // Listeners hear of it last, so that they can start the next scan at once.
    log(logLine);
    scanner.probeLock.exit();
    scanner.scanning = false;
    tellListeners([found, ok](auto& listener) { listener.scanFinished(found, ok); });
}

void Kestrin::AsyncScanningThread::tellListeners(std::function<void(Kestrin::Listener&)> call)
{
    juce::MessageManager::callAsync(
        [target = weakScanner, call = std::move(call)]
        {
            if (target != nullptr)
                target->listeners.call(call);
        });
}

void Kestrin::AsyncScanningThread::log(const juce::String& line)
{
    scanner.logger.logMessage(line);
}
} // namespace pluginmanager
