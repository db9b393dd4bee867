#pragma once

#include <memory>

namespace Orvanta::Testing
{
/** Keys pressed and let go on the display itself. JUCE's keyboard views play a note while the key is down, which they
    learn from the display, so a key handed to the window alone plays nothing. Message thread only. */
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

    /** Holds the display's left mouse button down, or lets go of it, where the display's pointer rests, away from
        every window. JUCE asks the display whether a button is down while a drag goes on, as its drag-and-drop and
        the repeats of a drag do, and a drag that the window alone hears would then look over to them. */
    void holdButton(bool down);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
} // namespace Orvanta::Testing
