#pragma once

namespace Orvanta::Core::Sequencer
{

/** An interval that clips and scenes are tested against after all times have been snapped to a grid.
    A grid step of 0 snaps nothing.
*/
class GridInterval final
{
public:
    /** The bounds are taken as they are: clips and scenes differ in how they snap them. */
    GridInterval(double startTicks, double endTicks, double gridStep);

    /** The nearest multiple of the step; halves go away from zero. */
    static double snap(double time, double gridStep);

    /** True for a span that lies inside the interval or across one of its ends. Touching an end is not enough. */
    bool overlaps(double spanStart, double spanLength) const;

private:
    double start, end, grid;
};

} // namespace Orvanta::Core::Sequencer
