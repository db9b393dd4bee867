/*
 * Splits a fractional rectangle into whole-pixel bounds for JUCE and four float offsets. The
 * getters add those offsets to the component's current bounds, so the exact rectangle also follows
 * later moves of the component.
 */
#include "ui/utility/FloatBoundsComponent.h"

#include <limits>

namespace Orvanta::UI::Utility
{
namespace
{
/** The component overlaps its rectangle by one pixel on each side. */
constexpr int margin = 1;

int grownSize(float size)
{
    const auto rounded = juce::roundToInt(size);
    // Avoids integer overflow when the margins are added.
    if (rounded < 0 || rounded > std::numeric_limits<int>::max() - 2 * margin)
        return 0;
    return rounded + 2 * margin;
}
} // namespace

void FloatBoundsComponent::setFloatBounds(juce::Rectangle<float> area)
{
    const auto ix = juce::roundToInt(area.getX()) - margin;
    const auto iy = juce::roundToInt(area.getY()) - margin;
    const auto iw = grownSize(area.getWidth());
    const auto ih = grownSize(area.getHeight());

    // For x 10.4 and width 20.3, ix is 9 and iw is 22, so dx is 1.4 and dw is -1.7.
    dx = area.getX() - (float) ix;
    dy = area.getY() - (float) iy;
    dw = area.getWidth() - (float) iw;
    dh = area.getHeight() - (float) ih;

    // Comes last because it can call moved() and resized() at once, and those may read the
    // offsets.
    setBounds(ix, iy, iw, ih);
}

juce::Rectangle<float> FloatBoundsComponent::getFloatBounds() const
{
    return withOffsets(getLocalBounds());
}

juce::Rectangle<float> FloatBoundsComponent::getFloatBoundsInParent() const
{
    return withOffsets(getBounds());
}

juce::Rectangle<float> FloatBoundsComponent::getFloatBoundsInParentTransformed() const
{
    return withOffsets(getBoundsInParent());
}

juce::Rectangle<float> FloatBoundsComponent::withOffsets(juce::Rectangle<int> area) const
{
    return { (float) area.getX() + dx, (float) area.getY() + dy, (float) area.getWidth() + dw,
             (float) area.getHeight() + dh };
}
} // namespace Orvanta::UI::Utility
