#include "support/BareDisplay.h"

#ifdef __linux__
#include <X11/Xlib.h>
#endif

namespace Orvanta::Testing
{
void prepareBareDisplay()
{
#ifdef __linux__
    // JUCE makes this call too, but it has to come before any other.
    XInitThreads();

    // Never closed: a server may forget the names when its last client leaves.
    static auto* const display = XOpenDisplay(nullptr);

    if (display == nullptr)
        return;

    for (const auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE",
                              "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE" })
        XInternAtom(display, name, False);
#endif
}
} // namespace Orvanta::Testing
