/*
 * Appends copies of clips to a track one at a time, measuring the track's end afresh for each.
 */
#include "ui/utility/clips/CopyClipsToTrack.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"

namespace Orvanta::UI::Utility
{
namespace
{
using Core::Sequencer::Clip;
using Core::Sequencer::Track;

// An empty track ends at 0, so the first copy starts there.
double endOfLastClip(const Track& track)
{
    const auto& placed = track.getPlacedClips();
    return placed.empty() ? 0.0 : placed.back().getEnd();
}

double lengthOnItsTrack(const Clip& clip)
{
    const auto& arrangement = clip.getArrangement();
    const auto track = arrangement.getTrack(arrangement.getTrackUidOfClip(clip.getUid()));
    return track != nullptr ? track->getClipLength(clip.getUid()) : 0.0;
}
} // namespace

std::vector<Core::Sequencer::Uid> copyClipsToTrack(const std::vector<std::shared_ptr<Clip>>& clips, Track& track,
                                                   double length)
{
    const auto context = Core::Sequencer::ActionContext::userEdit();
    std::vector<Core::Sequencer::Uid> copies;

    for (const auto& clip : clips)
    {
        // A null handle ends the run as a failed copy does; the copies placed so far stay and are
        // returned.
        if (clip == nullptr)
            break;

        const auto copy = track.getArrangement().copyClip(clip, context);

        if (copy == Core::Sequencer::noUid)
            break;

        // The copy just placed has moved the end: with a length of 100 and an end at 250, copies
        // start at 250 and 350.
        track.attachClip(copy, endOfLastClip(track), length < 0.0 ? lengthOnItsTrack(*clip) : length, context);
        copies.push_back(copy);
    }

    return copies;
}
} // namespace Orvanta::UI::Utility
