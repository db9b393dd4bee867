#include "support/BareDisplay.h"

#ifdef __linux__
#include <X11/Xlib.h>
#endif

namespace Orvanta::Testing
{
void prepareBareDisplay()
{
#ifdef __linux__
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
#endif
}
} // namespace Orvanta::Testing
