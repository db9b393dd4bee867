/*
 * Keeps a lasso's press as a time, turned back into pixels at each step: begin() stores it, area()
 * stretches the band to it and remembers the result, and shownBand() clips that result for
 * drawing, so it must follow area() in the same step.
 */
#include "ui/base/tracks/LassoStart.h"

#include "ui/base/tracks/TrackViewComponent.h"

#include <algorithm>

namespace Orvanta::UI::Base
{
LassoStart::Row LassoStart::rowOf(TrackViewComponent& view)
{
    return { view, view.getViewport() };
}

void LassoStart::startAt(Row row, float laneX)
{
    // Nothing lies before the row's start, which has no time: a press there stays as far before it.
    ticks = row.timeline.pixelsToTicks(std::max(laneX, 0.0f));
    beforeTheStart = std::min(laneX, 0.0f);
}

float LassoStart::startInLane(Row row) const
{
    // A press at -12 gives the pixel of the row's start, less 12, at any zoom.
    return row.timeline.ticksToPixels(ticks) + beforeTheStart;
}

void LassoStart::begin(Row row, const juce::Component& owner, juce::Point<int> pressed)
{
    const auto* lane = row.viewport.getViewedComponent();
    pressedAtX = pressed.x;
    lastArea = { pressed.x, pressed.y, 0, 0 };
    active = lane != nullptr;

    if (!active)
        return;

    startAt(row, lane->getLocalPoint(&owner, pressed.toFloat()).x);
}

juce::Rectangle<int> LassoStart::area(Row row, const juce::Component& owner, juce::Rectangle<int> band)
{
    const auto* lane = row.viewport.getViewedComponent();

    if (!active || lane == nullptr)
        return band;

    // The band runs from the press to the pointer, on whichever side of the press the pointer is.
    const auto pointerX = band.getX() == pressedAtX ? band.getRight() : band.getX();
    const auto startX = juce::roundToInt(owner.getLocalPoint(lane, juce::Point { startInLane(row), 0.0f }).x);
    // The start may have scrolled past the pointer, hence the min and max. Pressed at 100 with the
    // pointer at 160, a row scrolled 40 to the left gives 60 to 160.
    lastArea = juce::Rectangle<int>::leftTopRightBottom(std::min(startX, pointerX), band.getY(),
                                                        std::max(startX, pointerX), band.getBottom());
    return lastArea;
}

juce::Rectangle<int> LassoStart::shownBand(Row row, const juce::Component& owner, juce::Rectangle<int> band) const
{
    if (!active)
        return band;

    const auto shown = owner.getLocalArea(&row.viewport, row.viewport.getLocalBounds());
    // With that area, a band from 100 and a row shown from 80, the left edge is 80.
    const auto left = std::max(lastArea.getX(), std::min(band.getX(), shown.getX()));
    const auto right = std::min(lastArea.getRight(), std::max(band.getRight(), shown.getRight()));
    // The max keeps the width from going negative.
    return juce::Rectangle<int>::leftTopRightBottom(left, band.getY(), std::max(left, right), band.getBottom());
}
} // namespace Orvanta::UI::Base
