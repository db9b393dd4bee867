#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Style
{
/** What every menu of the editor shares: it opens at the mouse, with tall items and a common minimum width. The
    component is not used. */
juce::PopupMenu::Options defaultPopupMenuOptions(juce::Component* component = nullptr);
} // namespace Orvanta::UI::Style
