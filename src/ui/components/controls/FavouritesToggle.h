#pragma once

#include "plugin/preferences/FavoritesManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** The star beside an entry that marks it as a favourite. Message thread only. */
class FavouritesToggle : public juce::ToggleButton
{
public:
    FavouritesToggle();

    void paintButton(juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    /** The colour the star takes in each state. */
    static juce::Colour colourFor(bool isOn, bool isMouseOver);

private:
    std::array<std::unique_ptr<juce::Drawable>, 2> icons;
};

/** A star kept in step with one entry of a favourites list: a click adds or removes the entry, and a change made
    anywhere else shows at once. Its component name is always the entry's id, so that a list row re-targets it by
    renaming it. Message thread only. */
class LinkedFavouritesToggle final : public FavouritesToggle, private FavoritesManager::FavoritesListener
{
public:
    LinkedFavouritesToggle(const juce::String& id, FavoritesManager& manager);
    ~LinkedFavouritesToggle() override;

    void setName(const juce::String& newName) override;

private:
    void favoriteChanged(const juce::String& changedId, bool isFavourite) override;

    FavoritesManager& manager;
    juce::String id;
};
} // namespace Orvanta::UI::Components
