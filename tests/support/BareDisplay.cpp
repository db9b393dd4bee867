/*
 * Readies an X display for tests that open windows. The display that CTest allocated is read from
 * the environment and written to `DISPLAY`, which the connections opened here then follow, so that
 * step has to come first. Held input is released and reachability is tested over short connections
 * of their own, closed again before returning. Outside Linux the X work drops out and the display
 * counts as reachable.
 */
#include "support/BareDisplay.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <iostream>
#include <utility>

#ifdef __linux__
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace Orvanta::Testing
{
namespace
{
// As the tests' RESOURCE_GROUPS and the list of displays that scripts/test writes name them.
constexpr auto displayResource = "displays";

// Set on the tests that open windows.
constexpr auto windowTestVariable = "ORVANTA_WINDOW_TEST";

// An unset variable and an empty one both come back as an empty string, so callers need no null
// check.
juce::String variable(const juce::String& name)
{
    const auto* value = std::getenv(name.toRawUTF8());
    return value == nullptr ? juce::String() : juce::String::fromUTF8(value);
}

/** The display of the resource group that CTest allocated ("id:12,slots:1" becomes ":12"), or nothing. */
juce::String displayAllocated()
{
    // Without an allocation from CTest this is 0, and the search below ends with nothing.
    const auto groups = variable("CTEST_RESOURCE_GROUP_COUNT").getIntValue();

    for (int group = 0; group < groups; ++group)
    {
        const auto prefix = "CTEST_RESOURCE_GROUP_" + juce::String(group);

        if (!juce::StringArray::fromTokens(variable(prefix), ",", "").contains(displayResource))
            continue;

        // For group 0 this reads `CTEST_RESOURCE_GROUP_0_DISPLAYS`. Only the first id is taken
        // when several are listed.
        const auto allocation = variable(prefix + "_" + juce::String(displayResource).toUpperCase());
        const auto id = allocation.fromFirstOccurrenceOf("id:", false, false).upToFirstOccurrenceOf(",", false, false);

        if (id.isNotEmpty())
            return ":" + id;
    }

    return {};
}
} // namespace

bool useTheDisplayGiven()
{
    const auto display = displayAllocated();
    // The 1 overwrites a `DISPLAY` that is already set, such as that of the desktop the tests were
    // started from.
    if (display.isNotEmpty())
        setenv("DISPLAY", display.toRawUTF8(), 1);
    return display.isNotEmpty();
}

void letGoOfEverythingHeld()
{
#ifdef __linux__
    auto* connection = XOpenDisplay(nullptr);
    if (connection == nullptr)
        return;

    ::Window root = 0, child = 0;
    int x = 0, y = 0, inWindowX = 0, inWindowY = 0;
    unsigned int held = 0;
    XQueryPointer(connection, DefaultRootWindow(connection), &root, &child, &x, &y, &inWindowX, &inWindowY, &held);
    // The pointer state has mask bits for these five buttons only, so a higher button cannot be
    // seen as held here.
    constexpr std::pair<unsigned int, unsigned int> buttons[] {
        { Button1, Button1Mask }, { Button2, Button2Mask }, { Button3, Button3Mask },
        { Button4, Button4Mask }, { Button5, Button5Mask },
    };
    for (const auto& [button, mask] : buttons)
        if ((held & mask) != 0)
            XTestFakeButtonEvent(connection, button, False, CurrentTime);

    // One bit for each of 256 key codes: code 52 is bit 4 of byte 6. The cast to unsigned keeps
    // the top bit of a byte from being sign-extended.
    char keys[32] {};
    XQueryKeymap(connection, keys);
    for (unsigned int code = 0; code < 8 * sizeof(keys); ++code)
        if ((static_cast<unsigned char>(keys[code / 8]) & (1u << (code % 8))) != 0)
            XTestFakeKeyEvent(connection, code, False, CurrentTime);

    // Sends the queued releases and waits until the server has handled them, so they have taken
    // effect when the caller goes on.
    XSync(connection, False);
    XCloseDisplay(connection);
#endif
}

bool reachDisplayIfNeeded()
{
#ifdef __linux__
    // Tests that open no windows pass without a display.
    if (variable(windowTestVariable).isEmpty())
        return true;

    if (auto* connection = XOpenDisplay(nullptr))
    {
        XCloseDisplay(connection);
        return true;
    }

    const auto display = variable("DISPLAY");
    std::cerr << "This test opens windows, and no X display can be reached at DISPLAY="
              << (display.isEmpty() ? "(not set)" : display) << ". scripts/test starts a virtual display for each test "
              << "that runs at a time; run CTest by hand with --resource-spec-file, or under xvfb-run.\n";
    return false;
#else
    return true;
#endif
}

void prepareBareDisplay()
{
#ifdef __linux__
    // The handler holds for the whole process, not for one connection. It covers protocol errors;
    // losing the connection goes to Xlib's separate I/O error handler.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
#endif
}
} // namespace Orvanta::Testing
