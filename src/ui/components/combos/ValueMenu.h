#pragma once

#include "core/parameters/ParamData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

namespace Orvanta::UI::Components
{

/** What a value menu offers besides one item per entry. */
struct ValueMenuOptions
{
    /** The text of a choice in the place of the record's own; empty: the record's. */
    std::function<juce::String(int)> textForIndex;

    /** Given the record's own text of an entry, whether its item can be chosen; empty: all can. */
    std::function<bool(const juce::String&)> isItemEnabled;

    /** The order of the choices; used only when it has an index for each. */
    std::vector<int> order;

    /** Leaves out the first entry, such as an "Off" that has a switch of its own. */
    bool skipFirstItem = false;

    /** Puts choices written as "/Folder/Item" into one sub-menu per folder, after the other items. */
    bool foldersAsSubMenus = false;

    /** The entry to tick: a choice's index, or an id. */
    std::optional<int> tickedIndex;
    std::optional<Core::Parameters::IdValue> tickedId;
};

/** The menu of the entries of a choice, bool or id value, as the drop-downs show it: a choice's item id is its index
    plus 1, an id entry's its position plus 1, so that no item has the id 0. Other kinds give an empty menu. */
juce::PopupMenu createValueMenu(const Core::Parameters::ParamData& record, const ValueMenuOptions& options = {});

} // namespace Orvanta::UI::Components
