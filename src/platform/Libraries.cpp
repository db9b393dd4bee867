#include "platform/Libraries.h"

#if JUCE_LINUX
#include <dlfcn.h>
#include <link.h>
#endif

namespace Orvanta::Platform
{
namespace
{
/** The paths of the libraries that are loaded now. */
std::set<std::string> loadedLibraries()
{
    std::set<std::string> paths;
#if JUCE_LINUX
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void* found)
        {
            if (library->dlpi_name != nullptr && library->dlpi_name[0] != '\0')
                static_cast<std::set<std::string>*>(found)->insert(library->dlpi_name);

            return 0;
        },
        &paths);
#endif
    return paths;
}

enum class IfNotLoaded
{
    leave,
    load
};

/** The mark stays on the library, so the reference is given back at once. */
bool markToStay([[maybe_unused]] const std::string& path, [[maybe_unused]] IfNotLoaded ifNotLoaded)
{
#if JUCE_LINUX
    // A new load is made as JUCE makes it, so that JUCE's own later finds this one.
    const int howToLoad = ifNotLoaded == IfNotLoaded::load ? RTLD_NOW | RTLD_LOCAL : RTLD_LAZY | RTLD_NOLOAD;

    if (auto* library = dlopen(path.c_str(), howToLoad | RTLD_NODELETE))
    {
        dlclose(library);
        return true;
    }
#endif
    return false;
}
} // namespace

ScopedLibraryPin::ScopedLibraryPin() : loadedBefore(loadedLibraries()) {}

ScopedLibraryPin::~ScopedLibraryPin()
{
    for (const auto& path : loadedLibraries())
        if (!loadedBefore.contains(path))
            markToStay(path, IfNotLoaded::leave);
}

bool loadForGood(const juce::String& path)
{
    return markToStay(path.toStdString(), IfNotLoaded::load);
}
} // namespace Orvanta::Platform
