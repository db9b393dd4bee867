#include "DocumentMirror.h"

#include <sstream>

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

namespace
{
template <typename... Items>
std::string line(const Items&... items)
{
    std::ostringstream text;
    ((text << items << ' '), ...);
    return text.str();
}

std::string describeScene(const Scene& scene)
{
    return line("scene", scene.getUid(), scene.getName(), "at", scene.getStart(), "for", scene.getLength());
}

void describeTrack(Description& lines, Uid uid, const std::string& name,
                   const std::map<Uid, Track::ClipPlacement>& placements, const PlayedNotes& notes)
{
    lines.push_back(line("track", uid, name));

    for (const auto& [clipUid, placed] : placements)
        lines.push_back(line("track", uid, "clip", clipUid, "at", placed.start, "for", placed.length, "from",
                             placed.contentOffset));

    for (const auto& note : notes)
        lines.push_back(line("track", uid, note));
}
} // namespace

Description describe(const Arrangement& arrangement)
{
    Description lines { line("bound", arrangement.getProperties().get(Arrangement::Keys::boundScene, noUid)) };

    for (const auto& [uid, scene] : arrangement.getScenes())
        lines.push_back(describeScene(*scene));

    for (const auto& track : arrangement.getTracks())
    {
        std::map<Uid, Track::ClipPlacement> placements;

        for (const auto uid : track->getClipUidsSortedByStart())
            placements[uid] = track->getClipPlacement(uid);

        describeTrack(lines, track->getUid(), track->getName(), placements, render(*track));
    }

    return lines;
}

DocumentMirror::DocumentMirror(Arrangement& arrangement) : arrangementObserver(*this, arrangement)
{
    for (const auto& track : arrangement.getTracks())
        onTrackAdded(arrangement, track->getUid());
}

Description DocumentMirror::describe() const
{
    Description lines { line("bound", boundScene) };

    for (const auto& [uid, scene] : scenes)
        lines.push_back(scene);

    for (const auto uid : trackOrder)
    {
        const auto& view = tracks.at(uid);
        describeTrack(lines, uid, view.name, view.placements, view.notes);
    }

    return lines;
}

void DocumentMirror::onTrackAdded(Arrangement& arrangement, Uid uid)
{
    auto& track = *arrangement.getTrack(uid);
    tracks[uid].observer.emplace(*this, track);
    tracks[uid].name = track.getName();
    onTrackReordered(arrangement, uid);
}

void DocumentMirror::onTrackDeleted(Arrangement&, const std::shared_ptr<Track>& track)
{
    tracks.erase(track->getUid());
    std::erase(trackOrder, track->getUid());
}

void DocumentMirror::onTrackReordered(Arrangement& arrangement, Uid)
{
    trackOrder.clear();
    std::ranges::transform(arrangement.getTracks(), std::back_inserter(trackOrder), &Track::getUid);
}

void DocumentMirror::onSceneChanged(Arrangement& arrangement, Uid uid)
{
    scenes[uid] = describeScene(*arrangement.getScene(uid));
}

DocumentMirror::TrackView& DocumentMirror::refresh(const Track& track)
{
    auto& view = tracks.at(track.getUid());
    view.notes = render(track);
    return view;
}

void DocumentMirror::onClipAttached(Track& track, Uid uid)
{
    refresh(track).placements[uid] = track.getClipPlacement(uid);
}

void DocumentMirror::onClipDetached(Track& track, Uid uid)
{
    refresh(track).placements.erase(uid);
}

void DocumentMirror::onClipMoved(Track& track, Uid uid)
{
    refresh(track).placements[uid].start = track.getClipStart(uid);
}

void DocumentMirror::onClipResized(Track& track, Uid uid)
{
    refresh(track).placements[uid].length = track.getClipLength(uid);
}

void DocumentMirror::onClipChanged(Track& track, Uid)
{
    refresh(track);
}

void DocumentMirror::onClipContentOffsetChanged(Track& track, Uid uid)
{
    refresh(track).placements[uid].contentOffset = track.getClipContentOffset(uid);
}

void DocumentMirror::onTrackPropertyChanged(Track& track, const std::string&, const std::any&,
                                            const std::optional<std::any>&)
{
    tracks.at(track.getUid()).name = track.getName();
}
} // namespace Orvanta::Testing
