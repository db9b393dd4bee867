#pragma once

#include "playback/recording/RecordingSegment.h"

#include <vector>

namespace Orvanta::Core::Sequencer
{
class Track;
}

namespace Orvanta::Plugin
{
/** A finished recording on its way into the document. Times are in quarter notes. Message thread only. */
struct RecordedTake
{
    /** Replaces what the track holds in the take's range, widened to the grid, by one clip with the old notes and the
        new, as one undo step. Does nothing on a track that is not detached. */
    void placeOn(Core::Sequencer::Track& track, double grid) const;

    std::vector<RecordingSegment> segments;
    double start = 0.0;
    double end = 0.0;
};
} // namespace Orvanta::Plugin
