#pragma once

#include <juce_core/juce_core.h>

#include <set>
#include <string>

namespace Orvanta::Platform
{
/** Keeps every library that is loaded while it lives loaded until the process ends, whoever unloads it later. A
    toolkit that a plug-in brings cannot be unloaded and loaded again in one process: GTK registers its types with a
    library that stays, and meets them again as it loads the second time. JUCE unloads a VST's code with its last
    instance, so choosing the plug-in again would load it, and the toolkit, anew. Any thread. */
class ScopedLibraryPin final
{
public:
    ScopedLibraryPin();
    ~ScopedLibraryPin();

private:
    const std::set<std::string> loadedBefore;

    JUCE_DECLARE_NON_COPYABLE(ScopedLibraryPin)
};

/** Loads a library, unless it is loaded already, and keeps it loaded until the process ends, for code that would load
    and unload it again within one call. False when it cannot be loaded. Any thread. */
bool loadForGood(const juce::String& path);
} // namespace Orvanta::Platform
