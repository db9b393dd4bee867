#pragma once

namespace Orvanta::Testing
{
/** Lets tests open windows on a virtual X display without a window manager. JUCE counts on names that only a window
    manager registers, and X ends a process that uses an unknown one. Call it before the first window is made. */
void prepareBareDisplay();
} // namespace Orvanta::Testing
