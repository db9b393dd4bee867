/*
 * Keeps one flat list of the sets from the ordinary categories and shows parts of it through a
 * filter, for the text search and for the favourites. The entries and the uuids of the sets with a
 * mood are built on first use and then kept in optionals, so later calls return the same
 * containers. Typing text installs the filter for the current category and swaps the columns for
 * the list; clearing the text hands control back to the category's onSelect. Code that changes the
 * selected row sets suppressSelectionCallback first, so that it is not taken for a click.
 */
#include "core/data/chord_sets/ChordSets.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/browse/ChordSetListColumns.h"

// The search over the chosen category, and the favourites, in the list of every set.

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Data::ChordSets;
} // namespace

const std::vector<Components::TextFavoriteListEntry>& BrowseComponent::ChordSetList::getSearchEntries()
{
    if (searchEntries.has_value())
        return *searchEntries;

    // The optional is filled in place and handed out by reference, so a caller must not hold the
    // result past a reset of searchEntries.
    auto& made = searchEntries.emplace();

    for (int category = 0; category < categoryNames.size(); ++category)
    {
        // These two get no rows of their own: the filters recognise their sets among the other
        // rows, by uuid for moods and by entry text for favourites.
        if (category == indexOf(Category::moods) || category == indexOf(Category::favourites))
            continue;

        // The text, a category path, is also the key that the filters look up in the favourites,
        // so its form must match what is stored there.
        for (const auto& set : getChordSets(categoryNames[category], {}))
            made.push_back({ .text = ChordSets::getBrowseCategoryPath(*set, pathSeparator),
                             .secondaryText = set->name,
                             .payload = BrowseFinalEntry { ChordSets::getBrowseCategory(*set), set, true } });
    }

    return made;
}

const std::set<juce::Uuid>& BrowseComponent::ChordSetList::getMoodSetIds()
{
    if (!moodSetIds.has_value())
    {
        // Being a set, it holds a uuid once even if the set is listed under several moods.
        auto& ids = moodSetIds.emplace();

        for (const auto& set : processor.getChordSetLibrary().getCatalogue().getSetsByMood().getAllSets())
            ids.insert(set->uuid);
    }

    return *moodSetIds;
}

void BrowseComponent::ChordSetList::rebuildSearchEntries()
{
    searchList.setEntries(getSearchEntries());
    const juce::ScopedValueSetter<bool> quiet(searchList.suppressSelectionCallback, true);
    searchList.selectRow(-1);
    searchList.refreshRows();
}

void BrowseComponent::ChordSetList::rereadShownSearchList()
{
    // Two sets may read alike (two detections renamed alike, two files named alike inside), so the chosen one is
    // found again by its uuid, which a reload keeps.
    const auto setOfRow = [this](int row)
    {
        // Row -1, the value for no selection, fails the range check and yields the null uuid, as
        // does an entry without a set.
        const auto& shown = searchList.getVisibleEntries();
        const auto* entry = juce::isPositiveAndBelow(row, static_cast<int>(shown.size()))
                                ? BrowseFinalEntry::of(shown[static_cast<size_t>(row)])
                                : nullptr;
        return entry != nullptr && entry->chordSet != nullptr ? entry->chordSet->uuid : juce::Uuid::null();
    };
    // The chosen uuid and the scroll position must be taken before setEntries replaces the rows
    // they belong to.
    const auto chosen = setOfRow(searchList.getSelectedRow());
    const auto position = searchList.getViewPosition();

    searchList.setEntries(getSearchEntries());
    searchList.refreshRows();

    auto row = -1;

    // Without the null test, no selection would match the first row that has no set, since both
    // give the null uuid. The loop ends at the first match; if the set is gone, row stays -1 and
    // nothing is selected.
    for (int index = 0; !chosen.isNull() && index < searchList.getNumRows() && row < 0; ++index)
        if (setOfRow(index) == chosen)
            row = index;

    const juce::ScopedValueSetter<bool> quiet(searchList.suppressSelectionCallback, true);
    searchList.selectRow(row);

    // Selecting scrolls to the row, but the user may have scrolled away from it and goes on from where they were.
    searchList.setViewPosition(position);
}

void BrowseComponent::ChordSetList::searchTextChanged()
{
    const auto text = searchField.getText();
    searchList.setSearchText(text);

    if (text.isNotEmpty())
    {
        searchList.showPrimaryText = true;
        searchList.repaint();
        searchField.setEnabled(true);
        showSearchList();
    }
    else if (categories->onSelect)
    {
        // With the text gone, choosing the current category again brings its normal view back.
        categories->onSelect(currentCategoryIndex);
    }
}

void BrowseComponent::ChordSetList::showSearchList()
{
    const auto& favourites = processor.getFavoriteChordSets();

    // No set is filed under "Moods": there a set matches when it is listed under any mood.
    searchList.filter = [this, &favourites](const Components::TextFavoriteListEntry& entry)
    {
        const auto* chosen = BrowseFinalEntry::of(entry);

        if (chosen == nullptr || !chosen->isChordSet)
            return false;

        if (currentCategoryIndex == indexOf(Category::favourites))
            return favourites.contains(entry.text);

        if (currentCategoryIndex == indexOf(Category::moods))
            return chosen->chordSet != nullptr && getMoodSetIds().contains(chosen->chordSet->uuid);

        return chosen->browseCategory == currentCategory;
    };

    // The two viewports hidden here are also what keyPressed tests, so the right key cannot move
    // into a column that the search covers.
    searchList.refreshRows();
    searchList.setVisible(true);
    entriesViewport.setVisible(false);
    subfoldersViewport.setVisible(false);
    resized();
}

void BrowseComponent::ChordSetList::showFavoritesList()
{
    const auto& favourites = processor.getFavoriteChordSets();
    // Unlike the filter of the search, this one ignores the current category: being a favourite is
    // enough.
    searchList.filter = [&favourites](const Components::TextFavoriteListEntry& entry)
    {
        const auto* chosen = BrowseFinalEntry::of(entry);
        return chosen != nullptr && chosen->isChordSet && favourites.contains(entry.text);
    };

    searchList.refreshRows();
    searchList.setVisible(true);
    subfoldersViewport.setVisible(false);
    resized();
}

void BrowseComponent::ChordSetList::resetSearchList()
{
    // Removes the filter and hides the list, but does not show the column viewports again; that is
    // left to the caller.
    searchList.filter = nullptr;
    searchList.refreshRows();
    searchList.setVisible(false);
}

} // namespace Orvanta::UI::Layout
