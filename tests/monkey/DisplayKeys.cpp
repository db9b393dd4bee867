#include "DisplayKeys.h"

#include "support/MessageLoop.h"
#include "support/UiDriver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

namespace
{
bool isDown(char character)
{
    return juce::KeyPress::isKeyCurrentlyDown(character);
}

/** Where the display puts a point of the screen as JUCE gives it. */
juce::Point<int> onTheDisplay(juce::Point<int> screenPoint)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical(screenPoint);
}
} // namespace

// After JUCE and the code that names its key presses: the display's headers define names such as KeyPress as macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace Orvanta::Testing
{
struct DisplayKeys::Connection
{
    Display* display = XOpenDisplay(nullptr);
    std::vector<std::pair<unsigned int, char>> held;
};

DisplayKeys::DisplayKeys() : connection(std::make_unique<Connection>()) {}

DisplayKeys::~DisplayKeys()
{
    releaseAll();
    if (connection->display != nullptr)
        XCloseDisplay(connection->display);
}

bool DisplayKeys::press(char character)
{
    auto* display = connection->display;
    if (display == nullptr)
        return false;

    const char name[2] { character, 0 };
    const auto symbol = XStringToKeysym(name);
    const auto code = symbol == NoSymbol ? 0u : static_cast<unsigned int>(XKeysymToKeycode(display, symbol));
    if (code == 0)
        return false;

    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XFlush(display);
    connection->held.emplace_back(code, character);
    return pumpUntil([character] { return isDown(character); }, std::chrono::seconds(1));
}

namespace
{
/** Holds the display's pointer for this connection and its left button down, from where a drag starts, and lets go
    of both, with the pointer back where it rested, however the drag ends: a failure or an exception in the middle of
    one must leave the display as it was for the rest of the program and for the next. */
class HeldPointer final
{
public:
    HeldPointer(Display* displayToHold, juce::Point<int> startOnDisplay) : display(displayToHold)
    {
        ::Window rootFound = 0, child = 0;
        int inWindowX = 0, inWindowY = 0;
        unsigned int buttons = 0;
        XQueryPointer(display, DefaultRootWindow(display), &rootFound, &child, &rest.x, &rest.y, &inWindowX, &inWindowY,
                      &buttons);
        moveTo(startOnDisplay);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XSync(display, True);
    }

    ~HeldPointer()
    {
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        moveTo(rest);
        XUngrabPointer(display, CurrentTime);
        XSync(display, True);
    }

    HeldPointer(const HeldPointer&) = delete;
    HeldPointer& operator=(const HeldPointer&) = delete;

    /** Waits until the display has moved the pointer, dropping the events that it sent here. */
    void moveTo(juce::Point<int> onDisplay)
    {
        XTestFakeMotionEvent(display, -1, onDisplay.x, onDisplay.y, CurrentTime);
        XSync(display, True);
    }

private:
    Display* display;
    juce::Point<int> rest;
};
} // namespace

void DisplayKeys::drag(juce::Component& component, const std::vector<juce::Point<int>>& path,
                       juce::ModifierKeys modifiers, const std::function<void(juce::Point<int>)>& beforeEachEvent)
{
    auto* display = connection->display;

    // Held by this connection, the pointer's events go here and never to the window under it.
    const auto grabbed = display != nullptr && !path.empty()
                         && XGrabPointer(display, DefaultRootWindow(display), False,
                                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                         GrabModeAsync, None, None, CurrentTime)
                                == GrabSuccess;
    if (!grabbed)
        return Ui::drag(component, path, modifiers, beforeEachEvent);

    HeldPointer pointer(display, onTheDisplay(component.localPointToGlobal(path.front())));
    Ui::drag(component, path, modifiers,
             [&](juce::Point<int> screenPoint)
             {
                 pointer.moveTo(onTheDisplay(screenPoint));
                 if (beforeEachEvent)
                     beforeEachEvent(screenPoint);
             });
}

void DisplayKeys::releaseAll()
{
    auto* display = connection->display;
    if (display == nullptr || connection->held.empty())
        return;

    for (const auto& key : connection->held)
        XTestFakeKeyEvent(display, key.first, False, CurrentTime);
    XFlush(display);

    [[maybe_unused]] const auto released = pumpUntil(
        [this]
        {
            return std::none_of(connection->held.begin(), connection->held.end(),
                                [](const auto& key) { return isDown(key.second); });
        },
        std::chrono::seconds(1));
    connection->held.clear();
    pumpPendingMessages();
}
} // namespace Orvanta::Testing
