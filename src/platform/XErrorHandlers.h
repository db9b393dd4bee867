#pragma once

#include <juce_core/juce_core.h>

namespace Orvanta::Platform
{
/** Puts back, as it ends, the X error handlers that the process had as it began. Xlib keeps one handler for all the
    connections of a process, and a toolkit that another maker's plug-in brings may put in its own: GTK's ends the
    process on the next error, whoever made the request, and a display without a window manager answers some of
    JUCE's requests with errors at once. Where no X library was loaded as it began, the process had no X connection of
    its own and nothing is put back. Message thread. */
class ScopedXErrorHandlers final
{
public:
    ScopedXErrorHandlers();
    ~ScopedXErrorHandlers();

    /** Xlib's types are opaque here. */
    using ErrorHandler = int (*)(void* display, void* event);
    using IoErrorHandler = int (*)(void* display);

private:
    ErrorHandler errorHandler = nullptr;
    IoErrorHandler ioErrorHandler = nullptr;

    JUCE_DECLARE_NON_COPYABLE(ScopedXErrorHandlers)
};
} // namespace Orvanta::Platform
