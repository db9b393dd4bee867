#include "platform/XErrorHandlers.h"

#if JUCE_LINUX
#include <dlfcn.h>
#endif

namespace Orvanta::Platform
{
namespace
{
using ErrorHandler = ScopedXErrorHandlers::ErrorHandler;
using IoErrorHandler = ScopedXErrorHandlers::IoErrorHandler;

/** Xlib's two setters, which answer with the handler they replace. Null while Xlib is not loaded: JUCE loads it only
    as it opens its first window, and the probe never does. */
struct Xlib
{
    ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;
    IoErrorHandler (*setIoErrorHandler)(IoErrorHandler) = nullptr;

    bool isLoaded() const { return setErrorHandler != nullptr && setIoErrorHandler != nullptr; }
};

Xlib findXlib()
{
    Xlib xlib;
#if JUCE_LINUX
    // The name JUCE loads it by. Asking does not load it.
    if (auto* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
    {
        xlib.setErrorHandler = reinterpret_cast<decltype(xlib.setErrorHandler)>(dlsym(library, "XSetErrorHandler"));
        xlib.setIoErrorHandler =
            reinterpret_cast<decltype(xlib.setIoErrorHandler)>(dlsym(library, "XSetIOErrorHandler"));
        dlclose(library);
    }
#endif
    return xlib;
}

int ignoreError(void*, void*)
{
    return 0;
}

int ignoreIoError(void*)
{
    return 0;
}

/** Xlib can only tell its handler by replacing it, so it is put back at once. */
template <typename Handler>
Handler readHandler(Handler (*setHandler)(Handler), Handler stopGap)
{
    const auto current = setHandler(stopGap);
    setHandler(current);
    return current;
}
} // namespace

ScopedXErrorHandlers::ScopedXErrorHandlers()
{
    if (const auto xlib = findXlib(); xlib.isLoaded())
    {
        errorHandler = readHandler(xlib.setErrorHandler, &ignoreError);
        ioErrorHandler = readHandler(xlib.setIoErrorHandler, &ignoreIoError);
    }
}

ScopedXErrorHandlers::~ScopedXErrorHandlers()
{
    if (errorHandler == nullptr)
        return;

    if (const auto xlib = findXlib(); xlib.isLoaded())
    {
        xlib.setErrorHandler(errorHandler);
        xlib.setIoErrorHandler(ioErrorHandler);
    }
}
} // namespace Orvanta::Platform
