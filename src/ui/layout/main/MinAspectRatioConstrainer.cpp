/*
 * Widens a proposed window rectangle that is too narrow for its height, after JUCE's own size
 * limits have been applied to it.
 */
#include "ui/layout/main/MinAspectRatioConstrainer.h"

namespace Orvanta::UI::Components
{
void MinAspectRatioConstrainer::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                            const juce::Rectangle<int>& limits, bool isStretchingTop,
                                            bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    ComponentBoundsConstrainer::checkBounds(bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                            isStretchingBottom, isStretchingRight);

    if (minimumAspectRatio <= 0.0)
        return;

    // Rounded up, as rounding down would fall below the ratio: height 855 at 1.5111111 gives 1292.
    const auto minimumWidth = static_cast<int>(std::ceil(bounds.getHeight() * minimumAspectRatio));

    if (bounds.getWidth() >= minimumWidth)
        return;

    // While the left edge is dragged the right one must stay put.
    if (isStretchingLeft)
        bounds.setLeft(bounds.getRight() - minimumWidth);
    else
        bounds.setWidth(std::max(0, minimumWidth));
}
} // namespace Orvanta::UI::Components
