#pragma once

namespace Orvanta::Testing
{
/** Lets tests open windows on an X display that has no window manager and is shared with other tests. There JUCE uses
    names that nobody has registered and asks about windows that have just closed. Programs and hosts pass over such
    errors, but X's default handler ends the process. */
void prepareBareDisplay();
} // namespace Orvanta::Testing
