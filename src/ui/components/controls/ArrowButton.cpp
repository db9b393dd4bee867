/*
 * Draws a fixed-size arrow picture in the centre of a button; the direction given at construction
 * selects the off and on pictures, and the button's name.
 */
#include "ui/components/controls/ArrowButton.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr float iconWidth = 7.0f;
constexpr float iconHeight = 11.0f;

juce::Image picture(const void* data, int size)
{
    // The cache hands out one shared decoded image for the same data, so several arrows do not
    // each decode the picture.
    return juce::ImageCache::getFromMemory(data, size);
}
} // namespace

ArrowButton::ArrowButton(Direction direction) : juce::Button(direction == Direction::left ? "Previous" : "Next")
{
    using namespace Resources::Artwork;

    // A click on the arrow leaves the keyboard focus where it was.
    setWantsKeyboardFocus(false);
    if (direction == Direction::left)
    {
        off = picture(arrow_left_off_icon_png, arrow_left_off_icon_pngSize);
        on = picture(arrow_left_on_icon_png, arrow_left_on_icon_pngSize);
    }
    else
    {
        off = picture(arrow_right_off_icon_png, arrow_right_off_icon_pngSize);
        on = picture(arrow_right_on_icon_png, arrow_right_on_icon_pngSize);
    }
}

void ArrowButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // Only the slot grows with the button: in one of 28 x 30 the picture starts at 10.5, 9.5 and
    // stays 7 x 11.
    const auto area = getLocalBounds().toFloat().withSizeKeepingCentre(iconWidth, iconHeight);
    g.drawImage(isMouseOver || isButtonDown ? on : off, area, juce::RectanglePlacement::centred);
}
} // namespace Orvanta::UI::Components
