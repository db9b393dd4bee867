#pragma once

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
} // namespace Orvanta::UI::Utility
