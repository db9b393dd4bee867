/*
 * Rebuilds the list of playable entries for the bound zone. It finds the zone's master track,
 * observes it so that later edits ask for another rebuild, renders its clips in key order, and
 * then adds suggestions and child track slices where they apply. Laying out and publishing the
 * keys comes last, once the entries are complete.
 */
#include "state/bind/ClipRendering.h"
#include "state/bind/DiscoverLayout.h"
#include "state/bind/Model.h"

namespace Orvanta::Bind
{
using Core::Sequencer::Track;

namespace
{
constexpr std::size_t mostAppendedSuggestions = 8;
constexpr double sceneGrid = 1.0;

/** In the order of their keys. */
std::vector<Uid> listClipsToBind(const Track& track, Zone zone)
{
    // With a bound scene, only the clips in its interval get keys; without one, the whole track
    // does.
    const auto scene = track.getArrangement().getBoundScene();
    auto byStart = scene != nullptr ? track.getClipUidsInInterval(scene->getStart(), scene->getLength(), sceneGrid)
                                    : track.getClipUidsSortedByStart();

    if (zone != Zone::suggestDiscover)
        return byStart;

    std::vector<Uid> leftToRight;

    // With three clips, only the bubbles 2, 0 and 1 pass, in that order. Clips beyond the number
    // of bubbles get no key.
    for (const auto bubble : getDiscoverOrder())
        if (bubble < byStart.size())
            leftToRight.push_back(byStart[bubble]);

    return leftToRight;
}

std::vector<Uid> listSuggestionsToAppend(const Track& track)
{
    auto uids = track.getClipUidsSortedByStart();
    // The minimum keeps a shorter list as it is; resizing straight to the limit would pad it with
    // uids that stand for no clip.
    uids.resize(std::min(uids.size(), mostAppendedSuggestions));
    return uids;
}
} // namespace

void Model::rebuildBoundClips()
{
    // Cleared before the work, so a change that arrives from another thread meanwhile marks the
    // clips again and is not lost.
    clipsAreStale = false;
    entries.clear();

    const auto boundTrack = findMasterTrack(zone);
    observeBoundTracks(boundTrack.get());

    if (boundTrack != nullptr)
        appendEntries(*boundTrack, listClipsToBind(*boundTrack, zone));

    // Taken between the two kinds of entries, as this count is what tells clips from suggestions
    // later. When the suggestions are themselves the bound zone, they are not added a second time.
    boundClipCount = entries.size();

    if (suggestionsAppended && zone != Zone::suggestDiscover)
        if (const auto suggestions = findMasterTrack(Zone::suggestDiscover))
            appendEntries(*suggestions, listSuggestionsToAppend(*suggestions));

    if (boundTrack != nullptr && zone == Zone::mainTrack && !childTrackUids.empty())
        updateChildTrackSlices(*boundTrack);

    updateBoundKeys();
}

std::shared_ptr<Track> Model::findMasterTrack(Zone zoneToFind) const
{
    const auto arrangement = findArrangement(zoneToFind);
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}

void Model::observeBoundTracks(Track* boundTrack)
{
    // The old observations go first, so that none is left when the zone has no track.
    arrangementObservation.reset();
    trackObservations.clear();

    if (boundTrack == nullptr)
        return;

    arrangementObservation.emplace(*this, boundTrack->getArrangement());

    for (const auto& track : boundTrack->getArrangement().getTracks())
        if (track.get() == boundTrack || (zone == Zone::mainTrack && isChildTrackBound(track->getUid())))
            trackObservations.emplace_back(*this, *track);
}

void Model::appendEntries(const Track& track, const std::vector<Uid>& clipUids)
{
    // One empty record shared by all these entries; entries of the main track get their own later
    // if child tracks are bound.
    const auto noChildTracks = releasePool.share(ChildTrackSlices {});

    for (const auto uid : clipUids)
        entries.push_back({ renderBoundClip(track, uid, releasePool), noChildTracks });
}

void Model::updateChildTrackSlices(const Track& master)
{
    // Filled in the order of the entries, so that the record at each index belongs to the entry at
    // the same index.
    std::vector<Uid> clipUids;

    for (std::size_t index = 0; index < boundClipCount; ++index)
    {
        auto& clip = entries[index].clip;
        clipUids.push_back(clip.clipUid);

        // A chord without a pattern of its own keeps time with its children.
        if (const auto length = master.getClipLength(clip.clipUid); clip.resolution < 0.0 && length > 0.0)
            clip.resolution = length;
    }

    auto records = collectChildTrackSlices(master, clipUids, childTrackUids, releasePool);

    // Appended suggestions have no slices, but playing one must still silence the children.
    records.resize(entries.size(), { .childTrackUids = childTrackUids });

    // Runs over the suggestions too, whose records name the child tracks but hold no slices.
    for (std::size_t index = 0; index < entries.size(); ++index)
        entries[index].childTracks = releasePool.share(std::move(records[index]));
}
} // namespace Orvanta::Bind
