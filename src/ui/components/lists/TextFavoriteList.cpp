/*
 * Adds a favourite star to the rows of a text list and keeps the stars right while rows scroll and
 * are reused. showFavouritesWithin tells each active row whether it lies in the given area, and
 * the row then creates or destroys its toggle. Colours and row painting come from the helpers
 * shared with TextList.
 */
#include "ui/components/lists/TextFavoriteList.h"

#include "ui/components/lists/TextList.h"

namespace Orvanta::UI::Components
{

namespace
{
constexpr int favouriteSize = 44;
/** The star's column on the right of a row, which the text keeps clear of. */
constexpr int favouriteColumn = 48;
} // namespace

TextFavoriteListRow::TextFavoriteListRow(TextFavoriteList& owner) : list(owner)
{
    copyRowColours(*this, list);
}

TextFavoriteListRow::~TextFavoriteListRow()
{
    // The toggle has starHover as a listener, and starHover, declared later, would be destroyed
    // first; resetting here ends the toggle while its listener still exists.
    favouriteToggle.reset();
}

void TextFavoriteListRow::setShowsFavourite(bool shouldShow)
{
    if (shouldShow && !showsFavourite)
    {
        if (entry.isLeaf)
        {
            favouriteToggle = std::make_unique<LinkedFavouritesToggle>(entry.text, list.getFavoritesManager());
            favouriteToggle->addMouseListener(&starHover, false);
            addAndMakeVisible(*favouriteToggle);
        }
        // Set for a row without a star too: the flag records that the row is in view, not that a
        // toggle exists.
        showsFavourite = true;
        placeFavouriteToggle();
    }
    else if (!shouldShow && showsFavourite)
    {
        if (entry.isLeaf)
            favouriteToggle.reset();
        showsFavourite = false;
    }
}

void TextFavoriteListRow::placeFavouriteToggle()
{
    if (favouriteToggle != nullptr)
        favouriteToggle->setBounds(getWidth() - favouriteColumn, 0, favouriteSize, favouriteSize);
}

void TextFavoriteListRow::resized()
{
    placeFavouriteToggle();
}

void TextFavoriteListRow::paint(juce::Graphics& g)
{
    paintTextRow(g, *this, list.showPrimaryText ? entry.text : entry.secondaryText, isMouseOver(), rowState,
                 entry.isLeaf ? favouriteColumn : 0);
}

TextFavoriteList::TextFavoriteList(Plugin::PluginAudioProcessor&, FavoritesManager& favourites)
    : favoritesManager(favourites)
{
    setTextRowColours(*this);
    setRowHeight(44);
}

void TextFavoriteList::bindRow(TextFavoriteListRow& row, const Entry& entry)
{
    const auto& shown = row.getEntry();
    if (shown.text == entry.text && shown.isLeaf == entry.isLeaf)
    {
        row.setEntry(entry);
        return;
    }

    const auto hadFavourite = row.isShowingFavourite();
    // The star must go while the row still holds the old entry, because setShowsFavourite reads
    // entry.isLeaf to decide whether there is one to remove. With the new entry set first, a
    // change from leaf to non-leaf would leave the old star behind.
    row.setShowsFavourite(false);
    row.setEntry(entry);
    if (hadFavourite)
        row.setShowsFavourite(true);
}

void TextFavoriteList::showFavouritesWithin(juce::Rectangle<int> area)
{
    for (const auto& [index, row] : getActiveRows())
    {
        // Row 3 covers y from 132 to 176. An empty area hides the stars of all active rows.
        const juce::Rectangle<int> rowArea(0, index * getRowHeight(), getViewedComponent()->getWidth(), getRowHeight());
        row->setShowsFavourite(!area.isEmpty() && !rowArea.isEmpty() && rowArea.intersects(area));
    }
}

} // namespace Orvanta::UI::Components
