#include "support/BareDisplay.h"

#include <gtest/gtest.h>

// After the test framework: the display's headers define names such as None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
struct Held
{
    bool button = false;
    bool key = false;
};

Held heldOn(Display* display, unsigned int keyCode)
{
    ::Window root = 0, child = 0;
    int x = 0, y = 0, inWindowX = 0, inWindowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &inWindowX, &inWindowY, &buttons);
    char keys[32] {};
    XQueryKeymap(display, keys);
    return { .button = (buttons & Button1Mask) != 0,
             .key = (static_cast<unsigned char>(keys[keyCode / 8]) & (1u << (keyCode % 8))) != 0 };
}

/* A program stopped in the middle of a drag, or while it played a note key, leaves the display's button and key down
   for the next program that the display is handed to. */
TEST(BareDisplay, LetsGoOfTheButtonAndKeysThatAnEarlierProgramLeftHeld)
{
    auto* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto key = static_cast<unsigned int>(XKeysymToKeycode(display, XK_z));
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XSync(display, False);
    const auto before = heldOn(display, key);

    Orvanta::Testing::letGoOfEverythingHeld();
    const auto after = heldOn(display, key);

    // Whatever the outcome, this program leaves nothing held either.
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XCloseDisplay(display);

    ASSERT_TRUE(before.button && before.key) << "the display took no press";
    EXPECT_FALSE(after.button);
    EXPECT_FALSE(after.key);
}
} // namespace
