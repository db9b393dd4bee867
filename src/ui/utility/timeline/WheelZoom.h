#pragma once

#include <juce_core/juce_core.h>

namespace Orvanta::UI::Utility
{
/** How far the wheel must turn for one step of zoom, and how large that step is. */
inline constexpr float wheelZoomUnit = 0.01f;
inline constexpr float zoomPerWheelUnit = 0.001f;

/** Turns a turn of the wheel into a change of zoom: each whole unit of wheel is one step, and the rest is kept in
    `remainder` for the next event, so that a trackpad's small movements add up. Message thread only. */
inline float takeWheelZoomStep(float& remainder, float wheelDelta)
{
    remainder += wheelDelta;
    auto step = 0.0f;

    while (remainder > wheelZoomUnit)
    {
        remainder -= wheelZoomUnit;
        step += zoomPerWheelUnit;
    }

    while (remainder < -wheelZoomUnit)
    {
        remainder += wheelZoomUnit;
        step -= zoomPerWheelUnit;
    }

    return step;
}

/** The time that the last zoom step held under the pointer, and the view it left: the next step of the same gesture
    holds that time, and not the one the view's start at a whole pixel shows, which would creep a pixel a step. A new
    time signature between two steps puts another time under the pointer at the same pixel. */
struct ZoomAnchor
{
    double ticks = 0.0;
    float inViewport = 0.0f;
    int viewX = 0;
    float zoom = 0.0f;
    double ticksPerBar = 0.0;

    /** Whether a step with the pointer here, over a view at this start and zoom and with bars this long, goes on from
        this one. */
    bool continues(float pointerInViewport, int viewStart, float currentZoom, double currentTicksPerBar) const
    {
        return juce::approximatelyEqual(inViewport, pointerInViewport) && viewX == viewStart
               && juce::approximatelyEqual(zoom, currentZoom)
               && juce::approximatelyEqual(ticksPerBar, currentTicksPerBar);
    }
};
} // namespace Orvanta::UI::Utility
