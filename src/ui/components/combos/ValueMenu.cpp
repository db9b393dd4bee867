/*
 * Builds the drop-down menu for a parameter record. createValueMenu picks a builder by the
 * record's kind: Bool and Choice records list their texts through addChoices, Id records list
 * their id entries through addIds. Both builders share the options for skipping, enabling and
 * ticking, while reordering, replacement texts and folders concern choices only. Item ids start at
 * 1 because a juce::PopupMenu reports 0 when it is dismissed without a choice.
 */
#include "ui/components/combos/ValueMenu.h"

namespace Orvanta::UI::Components
{

namespace
{
using Kind = Core::Parameters::ParamData::Kind;

/** A choice written as "/Folder/Item": its folder and its item text. */
std::optional<std::pair<juce::String, juce::String>> splitPath(const juce::String& choice)
{
    // Only the first slash after the leading one splits: "/Bass/Deep" gives "Bass" and "Deep",
    // "/A/B/C" gives "A" and "B/C". Text without a leading slash is no path and stays a plain
    // item.
    if (!choice.startsWith("/"))
        return std::nullopt;

    const auto rest = choice.substring(1);
    const auto slash = rest.indexOfChar('/');
    if (slash < 0)
        return std::make_pair(rest, juce::String());
    return std::make_pair(rest.substring(0, slash), rest.substring(slash + 1));
}

bool isEnabled(const ValueMenuOptions& options, const juce::String& entry)
{
    return !options.isItemEnabled || options.isItemEnabled(entry);
}

void addChoices(juce::PopupMenu& menu, const Core::Parameters::ParamData& record, const ValueMenuOptions& options)
{
    const auto count = record.choices.size();
    // With three choices and the order {2, 0, 1}, choice 2 comes first and still has the item id
    // 3, so a caller maps a result back without knowing the order.
    const auto ordered = static_cast<int>(options.order.size()) == count;
    std::vector<std::pair<juce::String, juce::PopupMenu>> folders;

    for (int position = 0; position < count; ++position)
    {
        if (position == 0 && options.skipFirstItem)
            continue;

        const auto index = ordered ? options.order[static_cast<std::size_t>(position)] : position;
        const auto& choice = record.choices[index];
        const auto text = options.textForIndex ? options.textForIndex(index) : choice;
        // The filter sees the record's own text even when textForIndex shows another, whereas the
        // folder split below works on the shown text.
        const auto enabled = isEnabled(options, choice);
        const auto ticked = options.tickedIndex == index;

        const auto path = options.foldersAsSubMenus ? splitPath(text) : std::nullopt;
        if (!path)
        {
            menu.addItem(index + 1, text, enabled, ticked);
            continue;
        }

        // A linear search over a vector keeps the folders in the order in which they first appear.
        auto folder = std::find_if(folders.begin(), folders.end(),
                                   [&](const auto& existing) { return existing.first == path->first; });
        if (folder == folders.end())
            folder = folders.insert(folders.end(), { path->first, juce::PopupMenu() });
        folder->second.addItem(index + 1, path->second, enabled, ticked);
    }

    // The sub-menus are added only now because addSubMenu takes its menu by value: items put into
    // a folder afterwards would not show.
    for (const auto& [name, subMenu] : folders)
        menu.addSubMenu(name, subMenu, true);
}

void addIds(juce::PopupMenu& menu, const Core::Parameters::ParamData& record, const ValueMenuOptions& options)
{
    int position = 0;
    for (const auto& entry : record.idChoices.getAll())
    {
        // Counted before the skip, so the second entry keeps the item id 2 whether or not the
        // first is left out.
        ++position;
        if (position == 1 && options.skipFirstItem)
            continue;
        menu.addItem(position, entry.text, isEnabled(options, entry.text), options.tickedId == entry.id);
    }
}
} // namespace

juce::PopupMenu createValueMenu(const Core::Parameters::ParamData& record, const ValueMenuOptions& options)
{
    juce::PopupMenu menu;
    switch (record.kind)
    {
        case Kind::Bool:
        case Kind::Choice:
            addChoices(menu, record, options);
            break;
        case Kind::Id:
            addIds(menu, record, options);
            break;
        case Kind::Int:
        case Kind::Float:
            break;
    }
    return menu;
}

} // namespace Orvanta::UI::Components
