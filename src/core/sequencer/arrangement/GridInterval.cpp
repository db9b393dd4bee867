/*
 * Tests whether a span of time meets an interval, snapping the span's ends but not the interval's.
 */
#include "core/sequencer/arrangement/GridInterval.h"

#include "platform/FloatComparison.h"

namespace Orvanta::Core::Sequencer
{

GridInterval::GridInterval(double startTicks, double endTicks, double gridStep)
    : start(startTicks), end(endTicks), grid(gridStep)
{
}

double GridInterval::snap(double time, double gridStep)
{
    return Platform::approximatelyEqual(gridStep, 0.0) ? time : std::round(time / gridStep) * gridStep;
}

bool GridInterval::overlaps(double spanStart, double spanLength) const
{
    const auto from = snap(spanStart, grid);
    // The length is added to the snapped start: with grid 240, start 100 and length 300 give 0 to
    // 240, not 480.
    const auto to = snap(from + spanLength, grid);
    const auto liesAcross = [&](double time) { return from < time && time < to; };

    return (start <= from && to <= end) || liesAcross(start) || liesAcross(end);
}

} // namespace Orvanta::Core::Sequencer
