/*
 * Draws the picture buttons and runs the blinking of components. The picture buttons load their
 * images up front and choose between two of them while painting, by the held mouse button or by
 * the toggle state, so no separate picture state has to be kept in step. Blinking has no timer
 * here: it advances when the owner calls `update`.
 */
#include "ui/components/buttons/IconButtons.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{

namespace Palette = Style::Palette;

namespace
{
// The cache hands out the same shared image for the same data, so many buttons with one icon do
// not each decode it.
juce::Image picture(const void* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

/** The picture's size centred in the bounds; a button smaller than the picture lets it overflow evenly. */
juce::Rectangle<float> centred(const juce::Component& button, int width, int height)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // A 7 x 11 picture in a 20 x 20 button lands at (6.5, 4.5); in a button 5 wide its x is -1,
    // one pixel over on each side.
    return { (bounds.getWidth() - static_cast<float>(width)) / 2.0f + bounds.getX(),
             (bounds.getHeight() - static_cast<float>(height)) / 2.0f + bounds.getY(), static_cast<float>(width),
             static_cast<float>(height) };
}

void drawPicture(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> target)
{
    g.drawImage(image, target, juce::RectanglePlacement::fillDestination);
}
} // namespace

IconImages makeIconImages(int height, int width, const void* activeData, int activeSize, const void* normalData,
                          int normalSize)
{
    // Height comes before width, as in the fields of `IconImages`: swapped arguments would compile
    // and distort the picture.
    return { height, width, picture(activeData, activeSize), picture(normalData, normalSize) };
}

namespace
{
constexpr int arrowWidth = 7;
constexpr int arrowHeight = 11;
} // namespace

IconImages leftArrowIcon()
{
    using namespace Resources::Artwork;
    return makeIconImages(arrowHeight, arrowWidth, arrow_left_on_icon_png, arrow_left_on_icon_pngSize,
                          arrow_left_off_icon_png, arrow_left_off_icon_pngSize);
}

IconImages rightArrowIcon()
{
    using namespace Resources::Artwork;
    return makeIconImages(arrowHeight, arrowWidth, arrow_right_on_icon_png, arrow_right_on_icon_pngSize,
                          arrow_right_off_icon_png, arrow_right_off_icon_pngSize);
}

IconButton::IconButton(IconImages images) : juce::Button({}), icon(std::move(images))
{
    setWantsKeyboardFocus(false);
    setRepaintsOnMouseActivity(true);
}

void IconButton::paintButton(juce::Graphics& g, bool, bool)
{
    drawPicture(g, isMouseButtonDown() ? icon.activeImage : icon.normalImage, centred(*this, icon.width, icon.height));
}

IconToggle::IconToggle(IconImages images) : icon(std::move(images))
{
    setWantsKeyboardFocus(false);
}

void IconToggle::paintButton(juce::Graphics& g, bool, bool)
{
    drawPicture(g, getToggleState() ? icon.activeImage : icon.normalImage, centred(*this, icon.width, icon.height));
}

ClearButton::ClearButton() : juce::Button("Clear")
{
    setWantsKeyboardFocus(false);
    // Off at 0 and on at 1, the order that `paintButton` indexes by.
    images = { picture(Resources::Artwork::clear_off_icon_png, Resources::Artwork::clear_off_icon_pngSize),
               picture(Resources::Artwork::clear_on_icon_png, Resources::Artwork::clear_on_icon_pngSize) };
}

void ClearButton::paintButton(juce::Graphics& g, bool, bool)
{
    drawPicture(g, images[isMouseButtonDown() ? 1 : 0], centred(*this, 20, 20));
}

RadioToggle::RadioToggle()
{
    setWantsKeyboardFocus(false);
    images = { picture(Resources::Artwork::radio_button_off_png, Resources::Artwork::radio_button_off_pngSize),
               picture(Resources::Artwork::radio_button_on_png, Resources::Artwork::radio_button_on_pngSize) };
}

void RadioToggle::paintButton(juce::Graphics& g, bool, bool)
{
    drawPicture(g, images[getToggleState() ? 1 : 0], getLocalBounds().toFloat());
}

HelpButton::HelpButton(const juce::String& text) : juce::Button(text)
{
    setButtonText(text);
    setRepaintsOnMouseActivity(true);
}

void HelpButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto corner = bounds.getHeight() / 2.0f;
    g.setColour(Palette::teal5EADB2);
    g.fillRoundedRectangle(bounds, corner);
    g.setColour(Palette::whiteAt20);
    g.drawRoundedRectangle(bounds.getX() + 0.5f, bounds.getY() + 0.5f, std::max(0.0f, bounds.getWidth() - 1.0f),
                           std::max(0.0f, bounds.getHeight() - 1.0f), corner, 1.0f);

    // Pressed is tested before hovered, since a pressed button usually has the mouse over it as
    // well.
    g.setColour(isMouseButtonDown() ? Palette::whiteAt90 : isMouseOver() ? Palette::whiteAt75 : Palette::blackAt90);
    g.setFont(Style::getMediumTypeface().withPointHeight(15.0f));
    g.drawText(getButtonText(), bounds, juce::Justification::centred, true);
}

// The target is neither owned nor watched, so it must outlive each later call; a null target turns
// the calls into no-ops.
BlinkAnimator::BlinkAnimator(juce::Component* targetToAnimate, float dim) : target(targetToAnimate), dimAlpha(dim)
{
    if (target != nullptr)
        target->setAlpha(1.0f);
}

bool BlinkAnimator::isFading() const
{
    return target != nullptr && animator.isAnimating(target);
}

void BlinkAnimator::update(bool active)
{
    if (target == nullptr)
        return;

    if (!target->isVisible())
    {
        target->setAlpha(1.0f);
        bright = true;
    }

    if (!active)
    {
        // Cancelled where it stands, without the jump to the end of the fade; the alpha is then
        // set by hand.
        if (animator.isAnimating(target))
            animator.cancelAnimation(target, false);
        target->setAlpha(1.0f);
        bright = true;
        return;
    }

    // `bright` names the end that the last fade heads for, and until the alpha is there the call
    // does nothing. From the start: alpha 1 matches, a fade to `dimAlpha` begins and `bright`
    // turns false; once the dim value is reached, the next call fades back to 1. The tolerance
    // absorbs the rounding of the stored alpha.
    const auto goal = bright ? 1.0f : dimAlpha;
    if (std::abs(target->getAlpha() - goal) > 0.01f)
        return;

    const auto next = bright ? dimAlpha : 1.0f;
    bright = !bright;
    // The current bounds are passed as the goal, so only the alpha moves, over 600 ms.
    animator.animateComponent(target, target->getBounds(), next, 600, false, 0.0, 0.0);
}

} // namespace Orvanta::UI::Components
