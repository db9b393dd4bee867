#pragma once

namespace Orvanta::Testing
{
/** Points the program at the X display that CTest handed it, when it did: each window test has a display of its own,
    one of those that scripts/test starts and lists for CTest. Call it before anything connects. True when it did. */
bool useTheDisplayGiven();

/** Lets go of every mouse button and key held down on the display. A display that CTest hands out outlives each
    program it is handed to, and so does whatever a program held down on it when it ended midway, stopped at its time
    limit during a drag, say: the next program would run with the button down, and JUCE would take each of its moves
    for a drag. */
void letGoOfEverythingHeld();

/** Whether the program can open windows. A window test that cannot says so and fails at once, rather than waiting for
    windows that never show. */
bool reachDisplayIfNeeded();

/** Lets tests open windows on an X display that has no window manager. There JUCE uses names that nobody has
    registered and asks about windows that have just closed. Programs and hosts pass over such errors, but X's default
    handler ends the process. */
void prepareBareDisplay();
} // namespace Orvanta::Testing
