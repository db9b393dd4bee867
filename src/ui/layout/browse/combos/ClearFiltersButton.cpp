/*
 * Draws a framed caption as a button whose text changes colour under the pointer; clicks are left
 * to the Button base class.
 */
#include "ui/layout/browse/combos/ClearFiltersButton.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr float frameInset = 4.0f;
constexpr float fontHeight = 12.0f;
constexpr auto caption = "Clear All Filters";
} // namespace

ClearFiltersButton::ClearFiltersButton() : juce::Button("Clear Filters")
{
    using namespace Resources::Artwork;
    frame = juce::ImageCache::getFromMemory(clear_filters_frame_png, clear_filters_frame_pngSize);
    // Neither tabbing nor clicking moves the keyboard focus here, so it stays with whatever held
    // it.
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void ClearFiltersButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    auto area = getLocalBounds().toFloat().reduced(frameInset);
    // A button less than 8 wide or high ends with a zero size here, never a negative one.
    area.setSize(std::max(0.0f, area.getWidth()), std::max(0.0f, area.getHeight()));

    g.drawImage(frame, area, juce::RectanglePlacement::fillDestination);
    g.setColour(highlighted ? Style::Palette::whiteAt90 : Style::Palette::whiteAt45);
    g.setFont(Style::getMediumTypeface().withPointHeight(fontHeight));
    g.drawText(caption, area.translated(0.0f, -1.0f), juce::Justification::centred, true);
}
} // namespace Orvanta::UI::Components
