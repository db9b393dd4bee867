#include "DisplayKeys.h"

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

namespace
{
bool isDown(char character)
{
    return juce::KeyPress::isKeyCurrentlyDown(character);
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

void DisplayKeys::holdButton(bool down)
{
    if (auto* display = connection->display)
    {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XSync(display, False);
    }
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
