#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <set>

namespace pluginmanager
{
using PluginList = juce::Array<juce::PluginDescription>;

/** Whether a file can be written. The folder of a new file is created on the way. */
bool prepareWritableFile(const juce::File& file);

/*  The files in the data folder through which the program, the scanner and the probe meet, and their formats. Each is
    replaced in one step, so a reader in another process never sees half of one. Any thread.
*/
namespace PluginFiles
{
juce::File log();
juce::File cache();
juce::File ignoreList();
juce::File customFolders();
juce::File probeResult();

/** The user's lock (Orvanta::Platform::UserLock) that lets one scan run at a time. */
inline constexpr auto scanLockName = "plugin_scan";

/** A missing or damaged file reads as empty. */
PluginList readCache();
bool writeCache(const PluginList& plugins);

PluginList readProbeResult();
bool writeProbeResult(const PluginList& plugins);

/** The keys of the plug-in files that are not to be probed again. */
using IgnoreList = std::set<juce::String>;

juce::String ignoreKey(const juce::String& formatName, const juce::String& fileOrIdentifier);

/** A missing or damaged list reads as empty. */
IgnoreList readIgnoreList();

/** Why the ignore list, which is there, cannot be read; nothing when it can, or when there is none. */
std::optional<juce::String> whyIgnoreListUnreadable();

/** A list that is there but cannot be read is moved aside first, and never written over. */
bool writeIgnoreList(const IgnoreList& keys);

juce::FileSearchPath readCustomFolders();

/** Why the list of extra folders, which is there, cannot be read; nothing when it can, or when there is none. */
std::optional<juce::String> whyCustomFoldersUnreadable();

/** A list that is there but cannot be read is moved aside first, and never written over. */
bool writeCustomFolders(const juce::FileSearchPath& folders);
} // namespace PluginFiles
} // namespace pluginmanager
