#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Reading a menu as it was built, before or without showing it. */
namespace Orvanta::Testing::Ui
{
/** The titles of a menu's items at its top level, without its separators. */
inline std::vector<juce::String> itemTexts(const juce::PopupMenu& menu)
{
    std::vector<juce::String> texts;

    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (!it.getItem().isSeparator)
            texts.push_back(it.getItem().text);

    return texts;
}

/** The first item at the menu's top level with this title, or nullptr. */
inline const juce::PopupMenu::Item* findItem(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();

    return nullptr;
}

/** The sub-menu of the item with this title, or nullptr when there is no such item or it opens none. */
inline const juce::PopupMenu* findSubMenu(const juce::PopupMenu& menu, const juce::String& text)
{
    const auto* item = findItem(menu, text);
    return item != nullptr ? item->subMenu.get() : nullptr;
}
} // namespace Orvanta::Testing::Ui
