#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Platform
{
/** Asks the system to draw a window's native title bar dark. Message thread. */
void useDarkTitleBar(juce::ComponentPeer& window);
} // namespace Orvanta::Platform
