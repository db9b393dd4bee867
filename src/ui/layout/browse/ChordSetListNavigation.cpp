/*
 * Moves the selection through three columns, categories, subfolders and entries, by stepping to
 * the neighbouring set or by arrow keys. Choosing a row takes two calls, setSelectedIndex to mark
 * it and the column's onSelect to act on it, so new code that selects a row needs both.
 * focusedColumn is the state the key handlers share: left and right change it, up and down act on
 * the column it names. Rows have the fixed height rowHeight, so a scroll position is the row index
 * times that height.
 */
#include "core/data/chord_sets/ChordSets.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/browse/ChordSetListColumns.h"

// Stepping through the sets, the page's requests, and the arrow keys.

namespace Orvanta::UI::Layout
{

void BrowseComponent::ChordSetList::selectNextChordSet()
{
    const auto& shown = entries->getEntries();
    // The chosen set is found by uuid and not by the marked row. When it is not in the entries
    // shown, there is no starting point and the step does nothing.
    const auto found = std::ranges::find_if(shown, [this](const auto& set) { return set->uuid == selectedChordSetId; });

    if (found == shown.end())
        return;

    const auto row = static_cast<int>(std::distance(shown.begin(), found));

    if (row + 1 < static_cast<int>(shown.size()))
    {
        entries->setSelectedIndex(row + 1);
        entries->onSelect(row + 1);
    }
    else
    {
        // Past the last entry the step goes on to the next subfolder. At the last one it stays:
        // with 3 subfolders and index 2, 3 < 3 fails, so next is 2 and the selection wraps to the
        // first entry of the same subfolder.
        const auto next = currentSubfolderIndex + 1 < subfolders->getItems().size() ? currentSubfolderIndex + 1
                                                                                    : currentSubfolderIndex;
        subfolders->setSelectedIndex(next);
        subfolders->onSelect(next);
        // The index can be negative when no subfolder is current, so it is raised to 0 for the
        // scroll position.
        subfoldersViewport.setViewPosition(0, std::max(0, next) * rowHeight);
        entries->setSelectedIndex(0);
        entries->onSelect(0);
    }

    entriesViewport.setViewPosition(0, std::max(0, entries->getSelectedIndex()) * rowHeight);
}

void BrowseComponent::ChordSetList::selectPreviousChordSet()
{
    const auto& shown = entries->getEntries();
    const auto found = std::ranges::find_if(shown, [this](const auto& set) { return set->uuid == selectedChordSetId; });

    if (found == shown.end())
        return;

    const auto row = static_cast<int>(std::distance(shown.begin(), found));

    if (row > 0)
    {
        entries->setSelectedIndex(row - 1);
        entries->onSelect(row - 1);
    }
    else
    {
        // Before the first entry the step goes back one subfolder. From index 0, max(-1, 0) gives
        // 0 again, so the selection wraps to the last entry of that first subfolder.
        const auto previous = std::max(currentSubfolderIndex - 1, 0);
        subfolders->setSelectedIndex(previous);
        subfolders->onSelect(previous);
        subfoldersViewport.setViewPosition(0, previous * rowHeight);
        // The size is read again here, after onSelect has switched the subfolder, because the last
        // row must be that of the entries now shown. An empty list gives -1, no row.
        const auto last = static_cast<int>(entries->getEntries().size()) - 1;
        entries->setSelectedIndex(last);
        entries->onSelect(last);
    }

    entriesViewport.setViewPosition(0, std::max(0, entries->getSelectedIndex()) * rowHeight);
}

void BrowseComponent::ChordSetList::clearChordSetSelection()
{
    selectedChordSetId = juce::Uuid::null();
    selectedChordSetCategory = {};
    selectedChordSetSubfolder = {};
    entries->setSelectedIndex(-1);
    searchList.repaint();

    {
        // Deselecting here must not count as a choice by the user. The flag goes back to its
        // former value at the end of this block.
        const juce::ScopedValueSetter<bool> quiet(searchList.suppressSelectionCallback, true);
        searchList.selectRow(-1);
    }

    searchList.setViewPosition(0, 0);
    repaint();
}

void BrowseComponent::ChordSetList::leaveAllScalesView()
{
    // ScaleComponent calls this after each analysis it receives, so without this test a new
    // analysis would throw the user out of whichever category is open.
    if (!allScalesShown)
        return;

    categories->setSelectedIndex(indexOf(Category::commonProgressions));
    categories->onSelect(indexOf(Category::commonProgressions));
}

void BrowseComponent::ChordSetList::hideWelcome()
{
    welcomePanel.setVisible(false);
}

//======================================================================================================================
// Keys and focus.

bool BrowseComponent::ChordSetList::keyPressed(const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::leftKey)
    {
        // Left skips the subfolders while their viewport is hidden, so the focus never lands on a
        // column that cannot be seen.
        if (focusedColumn == Column::entries)
            focusedColumn = subfoldersViewport.isVisible() ? Column::subfolders : Column::categories;
        else if (focusedColumn == Column::subfolders)
            focusedColumn = Column::categories;

        updateFocusHighlight();
    }
    else if (code == juce::KeyPress::rightKey)
    {
        if (focusedColumn == Column::categories && subfoldersViewport.isVisible())
        {
            focusedColumn = Column::subfolders;

            // Entering a column without a selection chooses its first row, so that up and down
            // have a row to start from. An existing selection is kept and onSelect is not run
            // again.
            if (subfolders->getSelectedIndex() < 0 && !subfolders->getItems().isEmpty())
            {
                subfolders->setSelectedIndex(0);
                subfolders->onSelect(0);
            }
        }
        else if (focusedColumn == Column::subfolders && entriesViewport.isVisible())
        {
            focusedColumn = Column::entries;

            if (entries->getSelectedIndex() < 0 && !entries->getEntries().empty())
            {
                entries->setSelectedIndex(0);
                entries->onSelect(0);
            }
        }

        updateFocusHighlight();
    }
    else if (code == juce::KeyPress::upKey)
    {
        moveSelection(-1);
    }
    else if (code == juce::KeyPress::downKey)
    {
        moveSelection(1);
    }

    // True tells JUCE that the key is used up. This holds for keys other than the arrows too, so
    // none of them travels on to a parent component.
    return true;
}

void BrowseComponent::ChordSetList::moveSelection(int step)
{
    Components::ViewportWithScrollbar* viewport = nullptr;
    int count = 0, selected = -1;
    std::function<void(int)> choose;

    switch (focusedColumn)
    {
        case Column::categories:
            viewport = &categoriesViewport;
            count = categories->getItems().size();
            selected = categories->getSelectedIndex();
            choose = [this](int row)
            {
                categories->setSelectedIndex(row);
                categories->onSelect(row);
            };
            break;

        case Column::subfolders:
            viewport = &subfoldersViewport;
            count = subfolders->getItems().size();
            selected = subfolders->getSelectedIndex();
            choose = [this](int row)
            {
                subfolders->setSelectedIndex(row);
                subfolders->onSelect(row);
            };
            break;

        case Column::entries:
            viewport = &entriesViewport;
            count = static_cast<int>(entries->getEntries().size());
            selected = entries->getSelectedIndex();
            choose = [this](int row)
            {
                entries->setSelectedIndex(row);
                entries->onSelect(row);
            };
            break;
    }

    // The target is held inside the column: with 5 rows and row 4 selected, a step of 1 gives 5,
    // which is limited to 4 and returns below as no change. With nothing selected (-1), either
    // step gives row 0. The inner max keeps the upper limit from falling below 0 in an empty
    // column.
    const auto row = juce::jlimit(0, std::max(0, count - 1), selected + step);

    if (count == 0 || row == selected)
        return;

    choose(row);

    const auto top = viewport->getViewPositionY();

    // Scrolls just far enough to show the whole row. If rows were 20 high in a view of 100 at top
    // 0, moving down to row 5 would need 120, so the top becomes 20.
    if (step < 0 && row * rowHeight < top)
        viewport->setViewPosition(0, row * rowHeight);
    else if (step > 0 && (row + 1) * rowHeight > top + viewport->getViewHeight())
        viewport->setViewPosition(0, (row + 1) * rowHeight - viewport->getViewHeight());
}

void BrowseComponent::ChordSetList::updateFocusHighlight()
{
    // True also counts focus held by a child component, so the highlight stays while a column
    // inside this list has it.
    const auto hasFocus = hasKeyboardFocus(true);
    categories->setFocused(hasFocus && focusedColumn == Column::categories);
    subfolders->setFocused(hasFocus && focusedColumn == Column::subfolders);
    entries->setFocused(hasFocus && focusedColumn == Column::entries);
}

void BrowseComponent::ChordSetList::scrollToSelectedRows()
{
    categoriesViewport.setViewPosition(0, std::max(0, categories->getSelectedIndex()) * rowHeight);
    subfoldersViewport.setViewPosition(0, std::max(0, subfolders->getSelectedIndex()) * rowHeight);
    entriesViewport.setViewPosition(0, std::max(0, entries->getSelectedIndex()) * rowHeight);
}

} // namespace Orvanta::UI::Layout
