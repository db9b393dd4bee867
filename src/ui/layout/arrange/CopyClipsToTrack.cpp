/*
 * Copies each clip within the target's arrangement and attaches the copy at the track's end. A
 * null clip or a failed copy ends the run, but copies already attached stay.
 */
#include "ui/layout/arrange/CopyClipsToTrack.h"

#include "core/sequencer/arrangement/Arrangement.h"

namespace Orvanta::UI::Utility
{
namespace
{
using namespace Core::Sequencer;

double endOfLastClip(const Track& track)
{
    const auto uids = track.getClipUidsSortedByStart();

    if (uids.empty())
        return 0.0;

    return track.getClipStart(uids.back()) + track.getClipLength(uids.back());
}

double ownLength(const Clip& clip)
{
    auto& arrangement = clip.getArrangement();
    const auto track = arrangement.getTrack(arrangement.getTrackUidOfClip(clip.getUid()));
    return track != nullptr ? track->getClipLength(clip.getUid()) : 0.0;
}
} // namespace

void copyClipsToTrack(const std::vector<std::shared_ptr<Clip>>& clips, Track& target, double length)
{
    auto& arrangement = target.getArrangement();

    for (const auto& clip : clips)
    {
        if (clip == nullptr)
            return;

        const auto copy = arrangement.copyClip(clip, ActionContext::userEdit());

        if (copy == noUid)
            return;

        // The end is measured anew for each clip, since the previous copy moved it: on a track
        // ending at 8, two copies of length 4 start at 8 and 12.
        target.attachClip(copy, endOfLastClip(target), length < 0.0 ? ownLength(*clip) : length,
                          ActionContext::userEdit());
    }
}
} // namespace Orvanta::UI::Utility
