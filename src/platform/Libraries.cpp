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

void keepLoaded([[maybe_unused]] const std::string& path)
{
#if JUCE_LINUX
    // Marks the library that is already there, and gives back the extra reference at once: the mark stays.
    if (auto* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
        dlclose(library);
#endif
}
} // namespace

ScopedLibraryPin::ScopedLibraryPin() : loadedBefore(loadedLibraries()) {}

ScopedLibraryPin::~ScopedLibraryPin()
{
    for (const auto& path : loadedLibraries())
        if (!loadedBefore.contains(path))
            keepLoaded(path);
}
} // namespace Orvanta::Platform
