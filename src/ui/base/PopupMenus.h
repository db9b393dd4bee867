#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Every menu of the editor opens through here. Message thread only. */
namespace Orvanta::UI::Utility
{
/** Shows the menu asynchronously inside the editor's main layout, so that it is drawn in the plug-in's window; with
    no editor it opens on the desktop. The callable gets the chosen item's id, or 0 when the menu was dismissed: give
    no item the id 0. */
void showPopupMenuInEditor(juce::PopupMenu& menu, juce::Component* editor, const juce::PopupMenu::Options& options,
                           std::function<void(int)> onResult);
} // namespace Orvanta::UI::Utility
