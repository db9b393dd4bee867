/*
 * Reads a popup menu's entries by their text without opening it, one level at a time, with
 * separators left out of the list.
 */
#include "ui/layout/main/maintrack/MainTrackFixture.h"

namespace Orvanta::UI::Layout
{
std::vector<juce::String> itemTexts(const juce::PopupMenu& menu)
{
    std::vector<juce::String> texts;

    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (!it.getItem().isSeparator)
            texts.push_back(it.getItem().text);

    return texts;
}

// Returns the first match, or null. The item belongs to the menu, so the pointer must not outlive
// it.
const juce::PopupMenu::Item* findItem(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();

    return nullptr;
}

const juce::PopupMenu* findSubMenu(const juce::PopupMenu& menu, const juce::String& text)
{
    const auto* item = findItem(menu, text);
    return item != nullptr ? item->subMenu.get() : nullptr;
}
} // namespace Orvanta::UI::Layout
