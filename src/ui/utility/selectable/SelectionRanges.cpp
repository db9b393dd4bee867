/*
 * Finds the clips or scenes that a range selection covers. The time spans of the two end items are
 * joined into one interval, and the arrangement is asked what lies in it; for clips, only on the
 * tracks from one end to the other. Both kinds give an empty result when the ends belong to
 * different arrangements.
 */
#include "ui/utility/selectable/SelectionRanges.h"

#include "core/sequencer/arrangement/Arrangement.h"

namespace Orvanta::UI::Utility::SelectionRanges
{
using namespace Core::Sequencer;

namespace
{
using TickRange = juce::Range<double>;

std::shared_ptr<Track> getTrackOf(const Clip& clip)
{
    const auto& arrangement = clip.getArrangement();
    return arrangement.getTrack(arrangement.getTrackUidOfClip(clip.getUid()));
}

TickRange getSpan(const Track& track, const Clip& clip)
{
    // The start and length are asked of the track by the clip's uid, so the track must be the one
    // that holds the clip.
    return TickRange::withStartAndLength(track.getClipStart(clip.getUid()), track.getClipLength(clip.getUid()));
}

TickRange getSpan(const Scene& scene)
{
    return { scene.getStart(), scene.getEnd() };
}
} // namespace

bool canEndRange(const Clip& clip)
{
    return getTrackOf(clip) != nullptr;
}

std::vector<std::shared_ptr<Clip>> getItemsBetween(const Clip& anchor, const Clip& clicked)
{
    const auto& arrangement = clicked.getArrangement();

    if (&anchor.getArrangement() != &arrangement)
        return {};

    const auto anchorTrack = getTrackOf(anchor);
    const auto clickedTrack = getTrackOf(clicked);

    if (anchorTrack == nullptr || clickedTrack == nullptr)
        return {};

    // The union also covers the gap between the clips: spans 0 to 960 and 1920 to 2880 give 0 to
    // 2880, whichever was clicked first.
    const auto span = getSpan(*anchorTrack, anchor).getUnionWith(getSpan(*clickedTrack, clicked));
    std::vector<std::shared_ptr<Clip>> clips;

    // A uid for which the arrangement has no clip is skipped, so callers get no null among the
    // clips.
    for (const auto& track : arrangement.getTracksBetween(anchorTrack->getUid(), clickedTrack->getUid()))
        for (const auto uid : track->getClipUidsInInterval(span.getStart(), span.getLength()))
            if (auto clip = arrangement.getClip(uid))
                clips.push_back(std::move(clip));

    return clips;
}

bool canStartRange(const Scene& anchor, const Scene& clicked)
{
    return &anchor.getArrangement() == &clicked.getArrangement();
}

std::vector<std::shared_ptr<Scene>> getItemsBetween(const Scene& anchor, const Scene& clicked)
{
    const auto& arrangement = clicked.getArrangement();

    if (&anchor.getArrangement() != &arrangement)
        return {};

    const auto span = getSpan(anchor).getUnionWith(getSpan(clicked));
    std::vector<std::shared_ptr<Scene>> scenes;

    for (const auto uid : arrangement.getSceneUidsInInterval(span.getStart(), span.getLength()))
        scenes.push_back(arrangement.getScene(uid));

    return scenes;
}
} // namespace Orvanta::UI::Utility::SelectionRanges
