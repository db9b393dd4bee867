/*
 * Holds the whole set of scale entries beside the filtered ones that the base list shows, and
 * carries the selection from one filling to the next. The order is clear, then addRow for each
 * scale, then refresh, as added rows stay unseen until a refresh hands them to the base list. A
 * new search text reaches the same refresh through a timer. Row numbers count filtered rows, so
 * the selection is remembered as a scale and looked up again after each refresh.
 */
#include "ui/layout/browse/scales/ScaleList.h"

#include "core/music_theory/Scale.h"

namespace Orvanta::UI::Layout
{
namespace
{
constexpr int filterDelayMs = 100;
} // namespace

ScaleList::ScaleList(Plugin::PluginAudioProcessor& processorToUse) : processor(processorToUse)
{
    setRowHeight(rowHeight);
    onSelectionChanged = [this](const std::optional<ScaleListEntry>&) { rowSelectionChanged(getSelectedRow()); };
    filterTimer.onFire = [this] { refresh(); };
}

ScaleList::~ScaleList()
{
    filterTimer.stopTimer();
}

void ScaleList::clear()
{
    // Read before the entries go, because the row is lost with them; the owner hears -1 only if a
    // row was selected.
    const auto hadSelection = getSelectedRow() >= 0;
    allEntries.clear();
    setEntries({});
    refreshRows();
    if (hadSelection && onRowSelected)
        onRowSelected(-1);
}

void ScaleList::addRow(Core::MusicTheory::ScalePtr scale, const juce::String& name, int a, int b, int c, int d,
                       const juce::String& mode, const juce::StringArray& styles)
{
    allEntries.emplace_back(std::move(scale), name, juce::String(a) + "/" + juce::String(b),
                            juce::String(c) + "/" + juce::String(d), mode.toUpperCase(), joinMoods(styles));
}

void ScaleList::refresh()
{
    setEntries(allEntries);
    refreshRows();
    selectRememberedScale();
    if (onFilterApplied)
        onFilterApplied();
}

void ScaleList::setFilterText(const juce::String& text)
{
    filterText = text;
    // Starting over on each change lets a burst of typing filter once: changes at 0 and 60 ms give
    // one refresh at about 160 ms.
    filterTimer.stopTimer();
    filterTimer.startTimer(filterDelayMs);
}

std::vector<ScaleListEntry> ScaleList::filterEntries(const std::vector<ScaleListEntry>& all)
{
    if (filterText.isEmpty())
        return all;

    // Names that begin with the text come first, then those that match it elsewhere, each in the list's order.
    std::vector<ScaleListEntry> kept;
    // Marks what the first pass took, so that the second pass does not add the same entry again.
    std::vector<bool> taken(all.size(), false);
    for (size_t index = 0; index < all.size(); ++index)
        if (all[index].startsWith(filterText))
        {
            kept.push_back(all[index]);
            taken[index] = true;
        }

    for (size_t index = 0; index < all.size(); ++index)
        if (!taken[index] && all[index].matches(filterText))
            kept.push_back(all[index]);
    return kept;
}

void ScaleList::selectRememberedScale()
{
    if (rememberedScale == nullptr)
        return;

    const auto& visible = getVisibleEntries();
    // Compared by id, so a refill that brings the scale as a new object still finds it.
    for (size_t row = 0; row < visible.size(); ++row)
        if (visible[row].scale != nullptr && visible[row].scale->getId() == rememberedScale->getId())
        {
            selectRow(static_cast<int>(row), false);
            return;
        }

    // The scale is out of the list for now; it is selected again when it comes back.
    const juce::ScopedValueSetter quiet { suppressSelectionCallback, true };
    List::selectRow(-1);
}

void ScaleList::selectRow(int row, bool notify)
{
    // A row outside the list gives a null scale and leaves the remembered one as it was.
    if (const auto scale = getScale(row))
        rememberedScale = scale;

    const juce::ScopedValueSetter quiet { suppressSelectionCallback, !notify };
    List::selectRow(row);
}

void ScaleList::rowSelectionChanged(int row)
{
    if (const auto scale = getScale(row))
        rememberedScale = scale;
    if (onRowSelected)
        onRowSelected(row);
}

Core::MusicTheory::ScalePtr ScaleList::getScale(int row) const
{
    const auto& visible = getVisibleEntries();
    if (!juce::isPositiveAndBelow(row, static_cast<int>(visible.size())))
        return nullptr;
    return visible[static_cast<size_t>(row)].scale;
}

ScaleListRow* ScaleList::createRow()
{
    return new ScaleListRow(processor);
}

void ScaleList::bindRow(ScaleListRow& row, const ScaleListEntry& entry)
{
    row.setEntry(entry);
    // The row itself holds this function, so the reference it captures stays valid for as long as
    // the row can call it.
    row.onPlay = [&row] { row.prepareScalePreview(); };
}
} // namespace Orvanta::UI::Layout
