/*
 * Checks that a scope puts the program's two Xlib error handlers back after a toolkit has
 * installed its own inside it.
 */
#include "platform/XErrorHandlers.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

namespace Orvanta::Platform
{
namespace
{
int programsHandler(Display*, XErrorEvent*)
{
    return 0;
}

int programsIoHandler(Display*)
{
    return 0;
}

int toolkitsHandler(Display*, XErrorEvent*)
{
    return 1;
}

int toolkitsIoHandler(Display*)
{
    return 1;
}

TEST(ScopedXErrorHandlers, PutsBackBothHandlersThatAToolkitReplaced)
{
    const auto previous = XSetErrorHandler(&programsHandler);
    const auto previousIo = XSetIOErrorHandler(&programsIoHandler);
    {
        const ScopedXErrorHandlers handlers;
        EXPECT_EQ(XSetErrorHandler(&toolkitsHandler), &programsHandler) << "it changes nothing as it begins";
        XSetIOErrorHandler(&toolkitsIoHandler);
    }

    // XSetErrorHandler returns the handler it displaces, so this reads what the scope left and
    // reinstalls the one from before the test.
    EXPECT_EQ(XSetErrorHandler(previous), &programsHandler);
    EXPECT_EQ(XSetIOErrorHandler(previousIo), &programsIoHandler);
}
} // namespace
} // namespace Orvanta::Platform
