#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Orvanta::Testing
{
/** Keys and the mouse button pressed and let go on the display itself. JUCE's keyboard views play a note while the
    key is down, which they learn from the display, so a key handed to the window alone plays nothing. Message thread
    only. */
class DisplayKeys final
{
public:
    DisplayKeys();
    ~DisplayKeys();

    /** Presses the key of this character and waits until the window knows it is down. False when the display cannot
        fake keys or the window never heard of it. */
    bool press(char character);

    /** Lets go of every key pressed so far, and waits until the window knows. */
    void releaseAll();

    /** Drags through the path as Ui::drag does, with the display's own left button held down throughout and the
        display's pointer carried to each event's point, as a hand carries it, and then back to where it rested.
        While the button is held JUCE asks the display where the pointer is and whether the button is down, as its
        drag-and-drop and the repeats of a drag do: a button held where the pointer rests, away from the window, would
        have such a repeat carry the drag off to there. The display's own events of the drag go to this connection
        alone, so the window hears the drag once, from the driver; where the display cannot be held so, the window
        alone hears it. `beforeEachEvent` hears each point of the screen once the pointer is there. */
    void drag(juce::Component& component, const std::vector<juce::Point<int>>& path, juce::ModifierKeys modifiers = {},
              const std::function<void(juce::Point<int>)>& beforeEachEvent = {});

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
} // namespace Orvanta::Testing
