/*
 * Paints a tinted favourite icon, and links such a toggle to one entry of a FavoritesManager.
 * Clicks write the new state to the manager; the manager's notifications and a change of name set
 * the state without a notification, so showing a state never writes it back. The linked toggle
 * registers with the manager for its whole life.
 */
#include "ui/components/controls/FavouritesToggle.h"

#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr float iconWidth = 12.0f;
constexpr float iconHeight = 10.0f;

std::unique_ptr<juce::Drawable> icon(const char* data, int size)
{
    return juce::Drawable::createFromImageData(data, (size_t) size);
}
} // namespace

FavouritesToggle::FavouritesToggle()
{
    using namespace Resources::Artwork;

    setWantsKeyboardFocus(false);
    icons[0] = icon(favourites_off_icon_svg, favourites_off_icon_svgSize);
    icons[1] = icon(favourites_on_icon_svg, favourites_on_icon_svgSize);
}

// Hovering raises either state by one step: off goes from 45 to 90 percent white, on from 90
// percent to full white.
juce::Colour FavouritesToggle::colourFor(bool isOn, bool isMouseOver)
{
    namespace Palette = Style::Palette;

    if (isOn)
        return isMouseOver ? Palette::white : Palette::whiteAt90;
    return isMouseOver ? Palette::whiteAt90 : Palette::whiteAt45;
}

void FavouritesToggle::paintButton(juce::Graphics& g, bool isMouseOver, bool)
{
    const auto isOn = getToggleState();
    const auto& source = icons[isOn ? 1 : 0];
    if (source == nullptr)
        return;

    // replaceColour alters the drawable itself. Tinting the stored icon would use up its white on
    // the first paint, and later states would find nothing to replace.
    auto copy = source->createCopy();
    copy->replaceColour(Style::Palette::white, colourFor(isOn, isMouseOver));

    const juce::Rectangle<float> area(((float) getWidth() - iconWidth) / 2.0f, ((float) getHeight() - iconHeight) / 2.0f,
                                      iconWidth, iconHeight);
    copy->drawWithin(g, area, juce::RectanglePlacement::fillDestination, 1.0f);
}

LinkedFavouritesToggle::LinkedFavouritesToggle(const juce::String& entryId, FavoritesManager& favourites)
    : manager(favourites), id(entryId)
{
    // A toggle button flips its state before onClick runs, so getToggleState is already the state
    // the user asked for.
    onClick = [this] { manager.setFavorite(id, {}, getToggleState()); };
    juce::Component::setName(entryId);
    setToggleState(manager.contains(id), juce::dontSendNotification);
    manager.addListener(this);
}

LinkedFavouritesToggle::~LinkedFavouritesToggle()
{
    manager.removeListener(this);
}

// The id changes before the state is read again, so a reused toggle shows the new entry's state
// and its next click writes to that entry.
void LinkedFavouritesToggle::setName(const juce::String& newName)
{
    juce::Component::setName(newName);
    id = newName;
    setToggleState(manager.contains(id), juce::dontSendNotification);
}

void LinkedFavouritesToggle::favoriteChanged(const juce::String& changedId, bool isFavourite)
{
    // The manager reports changes for other entries too; those must not move this toggle.
    if (changedId == id)
        setToggleState(isFavourite, juce::dontSendNotification);
}
} // namespace Orvanta::UI::Components
