#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Orvanta::Platform
{
/** Asks the system to draw a window's native title bar dark. Message thread. */
void useDarkTitleBar(juce::ComponentPeer& window);

/** Whether the system draws windows' title bars, with the controls that close them. On X it is the window manager
    that does, and a display may have none (a bare X server, some kiosks): a window with a native title bar then has
    no title bar at all, and nothing closes it but the program. Message thread. */
bool drawsNativeTitleBars();

/** Hears Escape pressed while a window, or a window inside it, has the keyboard focus, before whatever has the focus
    does: another maker's editor, made with another toolkit, has a window of its own inside the one it is shown in,
    which is given the keys while the pointer is over it, and may keep them all. On X the program holds the key for the
    window; elsewhere the window's own components hear it first through JUCE, and this does nothing. Message thread. */
class EscapeKey final
{
public:
    explicit EscapeKey(std::function<void()> whenPressed);
    ~EscapeKey();

    /** Holds the key for the window that the peer shows, from now on and as long as both live. Called again for each
        new native window: JUCE makes one when some of a window's settings change. */
    void holdFor(juce::ComponentPeer& window);

private:
    class Connection;

    const std::function<void()> onPressed;
    std::shared_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE(EscapeKey)
};
} // namespace Orvanta::Platform
