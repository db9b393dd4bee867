#pragma once

#include "ui/components/controls/FavouritesToggle.h"
#include "ui/components/lists/List.h"

#include <any>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{

struct TextFavoriteListEntry
{
    /** The shown text, what a search matches, and the id under which the entry is a favourite. */
    juce::String text;
    /** Shown instead of text when the list's showPrimaryText is off. */
    juce::String secondaryText;
    /** The owner's data for the row. */
    std::any payload;
    /** False for an entry that opens a further level, such as a manufacturer; only final entries have a star. */
    bool isLeaf = true;
};

class TextFavoriteList;

/** A row of text with a star on the right of a final entry. The star exists only while the row is in view, since it
    is what listens to the favourites. */
class TextFavoriteListRow final : public ListRow<TextFavoriteListEntry>
{
public:
    explicit TextFavoriteListRow(TextFavoriteList& owner);
    ~TextFavoriteListRow() override;

    void setShowsFavourite(bool shouldShow) override;
    bool isShowingFavourite() const { return showsFavourite; }

    /** The star, while the row shows one. */
    LinkedFavouritesToggle* getFavouriteToggle() const { return favouriteToggle.get(); }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    /** Keeps the row lit while the pointer is on its star, which takes the pointer from the list. */
    struct StarHover final : juce::MouseListener
    {
        explicit StarHover(TextFavoriteListRow& r) : row(r) {}
        void mouseEnter(const juce::MouseEvent&) override { row.setHovered(true); }
        void mouseExit(const juce::MouseEvent&) override { row.setHovered(false); }
        TextFavoriteListRow& row;
    };

    void placeFavouriteToggle();

    TextFavoriteList& list;
    std::unique_ptr<LinkedFavouritesToggle> favouriteToggle;
    StarHover starHover { *this };
    bool showsFavourite = false;
};

/** The list of text rows, 44 pixels high, that marks favourites of one kind. */
class TextFavoriteList final : public List<TextFavoriteListRow>
{
public:
    TextFavoriteList(Plugin::PluginAudioProcessor& processor, FavoritesManager& favourites);

    FavoritesManager& getFavoritesManager() const { return favoritesManager; }

    bool showPrimaryText = true;

protected:
    TextFavoriteListRow* createRow() override { return new TextFavoriteListRow(*this); }

    /** A reused row takes the whole entry, and makes its star again when the text or the kind differs: a star is tied
        to one favourite id, and only final entries have one. */
    void bindRow(TextFavoriteListRow& row, const Entry& entry) override;
    void showFavouritesWithin(juce::Rectangle<int> area) override;

private:
    FavoritesManager& favoritesManager;
};

} // namespace Orvanta::UI::Components
