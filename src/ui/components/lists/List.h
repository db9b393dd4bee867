#pragma once

#include "ui/components/scrolling/ViewportWithScrollbar.h"

#include <map>
#include <optional>
#include <type_traits>
#include <vector>

namespace Orvanta::UI::Components
{

/** The colours of list rows, set on the list and copied by each row when it is made. */
namespace ListColours
{
inline constexpr int rowColourBase = 0x90009000;
inline constexpr int separator = rowColourBase + 0;
inline constexpr int edgeLines = rowColourBase + 1;
inline constexpr int selectedBackground = rowColourBase + 2;
inline constexpr int hoveredBackground = rowColourBase + 3;
inline constexpr int background = rowColourBase + 4;
inline constexpr int highlightedText = rowColourBase + 5;
inline constexpr int text = rowColourBase + 6;
} // namespace ListColours

/** The base of a row component: it shows one entry, which the list hands it again whenever it reuses the row. */
template <typename EntryType>
class ListRow : public juce::Component
{
public:
    using Entry = EntryType;

    virtual void setState(bool isSelected)
    {
        rowState = isSelected;
        repaint();
    }
    virtual bool getState() const { return rowState; }

    /** Whether the pointer is over the row, as the list last saw it. */
    virtual bool isMouseOver() const { return hovered; }
    virtual void setEntry(const Entry& newEntry) { entry = newEntry; }
    virtual void setShowsFavourite(bool) {}

    void setHovered(bool isHovered)
    {
        if (hovered != isHovered)
        {
            hovered = isHovered;
            repaint();
        }
    }

    const Entry& getEntry() const { return entry; }

protected:
    Entry entry {};
    bool rowState = false;
    bool hovered = false;
};

/** A vertically scrolling list that owns its entries, filters them by a search text and an optional predicate, and
    shows them as rows. Components exist only for the rows in view, and are reused as the view scrolls: a list of
    thousands of entries holds a screenful of rows. Message thread only. */
template <typename Row>
class List : public ViewportWithScrollbar, private juce::Timer
{
public:
    using Entry = typename Row::Entry;

    std::function<void(std::optional<Entry>)> onSelectionChanged;
    std::function<void(std::optional<Entry>)> onEntryClickedAgain;
    std::function<void(std::optional<Entry>)> onEntryClicked;

    juce::String searchText;
    std::function<bool(const Entry&)> filter;
    /** Set around a selection made by the owner, so that onSelectionChanged is not told. */
    bool suppressSelectionCallback = false;

    List() : ViewportWithScrollbar(true, false, {})
    {
        setInterceptsMouseClicks(false, true);
        setScrollbarsResizable(false);
        setScrollbarMargin(3);
        content.owner = this;
        setViewedComponent(&content, false);
    }

    ~List() override
    {
        stopTimer();
        setViewedComponent(nullptr, false);
    }

    void setEntries(std::vector<Entry> newEntries) { entries = std::move(newEntries); }
    const std::vector<Entry>& getEntries() const { return entries; }
    const std::vector<Entry>& getVisibleEntries() const { return visibleEntries; }

    /** The rows refresh once, 100 ms after the last change. */
    void setSearchText(const juce::String& text)
    {
        searchText = text;
        stopTimer();
        startTimer(100);
    }

    /** Filters the entries again and rebinds the rows, keeping the scroll position as far as the content allows. */
    void refreshRows()
    {
        for (auto& [index, row] : activeRows)
            row->setShowsFavourite(false);
        visibleEntries = filterEntries(entries);
        if (selectedRow >= getNumRows())
            selectedRow = -1;

        const auto position = getViewPosition();
        layoutContent();
        visibilityChanged();
        resized();
        setViewPosition(position);
        updateRows();
    }

    virtual std::vector<Entry> filterEntries(const std::vector<Entry>& all)
    {
        std::vector<Entry> kept;
        kept.reserve(all.size());
        for (const auto& entry : all)
            if ((searchText.isEmpty() || entry.text.containsIgnoreCase(searchText)) && (!filter || filter(entry)))
                kept.push_back(entry);
        return kept;
    }

    int getNumRows() const { return static_cast<int>(visibleEntries.size()); }
    int getRowHeight() const { return rowHeight; }
    void setRowHeight(int height)
    {
        rowHeight = std::max(1, height);
        layoutContent();
        updateRows();
    }

    int getSelectedRow() const { return selectedRow; }

    /** Selects a row (or none, with -1) and scrolls it into view; onSelectionChanged is told unless suppressed. */
    void selectRow(int row)
    {
        selectedRow = juce::isPositiveAndBelow(row, getNumRows()) ? row : -1;
        for (auto& [index, component] : activeRows)
            component->setState(index == selectedRow);
        selectedRowsChanged(selectedRow);
    }

    /** The component that shows this row now; none for a row out of view. */
    Row* getComponentForRow(int row) const
    {
        const auto found = activeRows.find(row);
        return found == activeRows.end() ? nullptr : found->second.get();
    }

    int getNumRowComponents() const { return static_cast<int>(activeRows.size() + spareRows.size()); }

    void resized() override
    {
        layoutContent();
        ViewportWithScrollbar::resized();
        updateRows();
    }

    void visibleAreaChanged(const juce::Rectangle<int>& area) override
    {
        ViewportWithScrollbar::visibleAreaChanged(area);
        updateRows();
    }

    void visibilityChanged() override { visibleAreaChanged(isVisible() ? getViewArea() : juce::Rectangle<int>()); }

protected:
    virtual Row* createRow() = 0;

    /** Binds a row component, new or reused, to the entry it shows now. */
    virtual void bindRow(Row& row, const Entry& entry) { row.setEntry(entry); }

    /** Lets rows in the area show their favourite marks; the others lose them. */
    virtual void showFavouritesWithin(juce::Rectangle<int>) {}

    const std::map<int, std::unique_ptr<Row>>& getActiveRows() const { return activeRows; }

private:
    /** Rows take no clicks, so the pointer rests on the content: it shows the tooltip of the row beneath. */
    struct Content final : juce::Component, juce::TooltipClient
    {
        juce::String getTooltip() override { return owner->tooltipOfRow(owner->hoveredRow); }
        void mouseDown(const juce::MouseEvent& e) override { owner->rowPressed(owner->rowAt(e.y)); }
        void mouseMove(const juce::MouseEvent& e) override { owner->setHoveredRow(owner->rowAt(e.y)); }
        void mouseDrag(const juce::MouseEvent& e) override
        {
            owner->setHoveredRow(contains(e.getPosition()) ? owner->rowAt(e.y) : -1);
        }
        void mouseEnter(const juce::MouseEvent& e) override { mouseMove(e); }
        void mouseExit(const juce::MouseEvent&) override { owner->setHoveredRow(-1); }

        List* owner = nullptr;
    };

    void timerCallback() override
    {
        stopTimer();
        refreshRows();
    }

    juce::String tooltipOfRow(int row) const
    {
        if constexpr (std::is_base_of_v<juce::TooltipClient, Row>)
            if (auto* component = getComponentForRow(row))
                return component->getTooltip();
        return {};
    }

    int rowAt(int y) const
    {
        const auto row = y / rowHeight;
        return y >= 0 && row < getNumRows() ? row : -1;
    }

    void layoutContent() { content.setBounds(0, 0, getWidth(), std::max(0, rowHeight * getNumRows())); }

    /** Makes, reuses or releases row components so that exactly the rows in view have one. */
    void updateRows()
    {
        const auto area = getViewArea();
        int first = 0, last = -1;
        if (isVisible() && getNumRows() > 0 && !area.isEmpty())
        {
            first = std::max(0, area.getY() / rowHeight);
            last = std::min(getNumRows() - 1, (area.getBottom() - 1) / rowHeight);
        }

        for (auto it = activeRows.begin(); it != activeRows.end();)
        {
            if (it->first < first || it->first > last)
            {
                it->second->setShowsFavourite(false);
                it->second->setVisible(false);
                spareRows.push_back(std::move(it->second));
                it = activeRows.erase(it);
            }
            else
                ++it;
        }

        for (int row = first; row <= last; ++row)
        {
            auto& slot = activeRows[row];
            if (slot == nullptr)
            {
                if (!spareRows.empty())
                {
                    slot = std::move(spareRows.back());
                    spareRows.pop_back();
                }
                else
                {
                    slot.reset(createRow());
                    slot->setInterceptsMouseClicks(false, true);
                    content.addChildComponent(*slot);
                }
            }
            bindRow(*slot, visibleEntries[static_cast<size_t>(row)]);
            slot->setState(row == selectedRow);
            slot->setHovered(row == hoveredRow);
            slot->setBounds(0, row * rowHeight, content.getWidth(), rowHeight);
            slot->setVisible(true);
            slot->repaint();
        }

        showFavouritesWithin(last >= first ? area : juce::Rectangle<int>());
    }

    void setHoveredRow(int row)
    {
        if (row == hoveredRow)
            return;
        hoveredRow = row;
        for (auto& [index, component] : activeRows)
            component->setHovered(index == hoveredRow);
    }

    void rowPressed(int row)
    {
        if (row < 0)
            return;
        // A press on the row that is already chosen, however it was chosen, is a click on it again.
        const auto again = row == selectedRow;
        if (!again)
            selectRow(row);
        itemClicked(row, again);
    }

    std::optional<Entry> entryOf(int row) const
    {
        if (juce::isPositiveAndBelow(row, getNumRows()))
            return visibleEntries[static_cast<size_t>(row)];
        return std::nullopt;
    }

    void itemClicked(int row, bool again)
    {
        if (onEntryClickedAgain && again)
            onEntryClickedAgain(entryOf(row));
        if (onEntryClicked)
            onEntryClicked(entryOf(row));
    }

    void selectedRowsChanged(int lastRowSelected)
    {
        if (lastRowSelected >= 0)
        {
            const auto r = rowHeight;
            const auto vx = getViewPositionX();
            const auto vy = getViewPositionY();
            const auto vh = getViewHeight();
            if (lastRowSelected < (vy + r - 1) / r)
                setViewPosition(vx, lastRowSelected * r);
            else if (lastRowSelected >= (vy + vh - 1) / r)
                setViewPosition(vx, std::max(0, r * (lastRowSelected + 1) - vh));
        }
        if (!suppressSelectionCallback && onSelectionChanged)
            onSelectionChanged(entryOf(selectedRow));
    }

    Content content;
    std::vector<Entry> entries;
    std::vector<Entry> visibleEntries;
    std::map<int, std::unique_ptr<Row>> activeRows;
    std::vector<std::unique_ptr<Row>> spareRows;
    int rowHeight = 22;
    int selectedRow = -1;
    int hoveredRow = -1;
};

} // namespace Orvanta::UI::Components
