#include "pluginmanager/CustomScanner.h"

#include "platform/PluginLocations.h"
#include "platform/Processes.h"
#include "platform/Product.h"

namespace pluginmanager
{
namespace
{
namespace Platform = Orvanta::Platform;
using Platform::ProcessOutcome;

/** This shell holds hundreds of plug-ins in one file. */
constexpr auto slowShellName = "WaveShell";
constexpr int slowShellTimeFactor = 4;
} // namespace

Kestrin::CustomScanner::CustomScanner(int timeoutPerFileMs) : timeoutMs(timeoutPerFileMs) {}

bool Kestrin::CustomScanner::findPluginTypesFor(juce::AudioPluginFormat& format,
                                                juce::OwnedArray<juce::PluginDescription>& result,
                                                const juce::String& fileOrIdentifier)
{
    const bool isOurOwn = fileOrIdentifier.containsIgnoreCase(Platform::productName);
    const auto verdict = isOurOwn ? Verdict::bad : runProbe(format, fileOrIdentifier, result);

    if (verdict == Verdict::bad)
        failedFiles.add(PluginFiles::ignoreKey(format.getName(), fileOrIdentifier));

    return verdict == Verdict::good;
}

Kestrin::CustomScanner::Verdict Kestrin::CustomScanner::runProbe(const juce::AudioPluginFormat& format,
                                                                 const juce::String& fileOrIdentifier,
                                                                 juce::OwnedArray<juce::PluginDescription>& result)
{
    // A result left by an earlier scan would be credited to a plug-in that crashes before writing its own.
    PluginFiles::probeResult().deleteFile();

    const int limitMs = fileOrIdentifier.contains(slowShellName) ? timeoutMs * slowShellTimeFactor : timeoutMs;
    const auto outcome = Platform::runProcess(Platform::probeProgram(), { format.getName(), fileOrIdentifier }, limitMs,
                                              juce::Thread::currentThreadShouldExit);

    const auto types = outcome == ProcessOutcome::finished ? PluginFiles::readProbeResult() : PluginList();
    PluginFiles::probeResult().deleteFile();

    for (const auto& type : types)
        result.add(std::make_unique<juce::PluginDescription>(type));

    probeMissing = outcome == ProcessOutcome::couldNotStart;

    if (probeMissing || outcome == ProcessOutcome::interrupted)
        return Verdict::notExamined;

    return types.isEmpty() ? Verdict::bad : Verdict::good;
}
} // namespace pluginmanager
