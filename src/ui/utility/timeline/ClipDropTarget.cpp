/*
 * Turns raw drag-and-drop events into calls with live clips or tracks. A drag carries only uids,
 * so each event decodes the description and looks the items up again; when the first one cannot be
 * found, the enter, move, exit and drop hooks are not called. Clips are found through the
 * timeline's project, tracks through the arrangement that the view itself supplies.
 */
#include "ui/utility/timeline/ClipDropTarget.h"

#include "core/sequencer/arrangement/Project.h"
#include "plugin/PluginAudioProcessor.h"

namespace Orvanta::UI::Utility
{
ClipDropTarget::ClipPtr ClipDropTarget::resolve(const DraggedClipRef& ref) const
{
    if (timeline == nullptr)
        return {};

    // The entry's track uid plays no part in the lookup.
    return timeline->getProcessor().getProject().getClip(ref.arrangementId, ref.clipId);
}

ClipDropTarget::ClipPtr ClipDropTarget::resolveFirst(const DraggedItemInfo& info, bool needsNonZeroIds) const
{
    if (info.isTrackDrag || info.entries.empty() || timeline == nullptr)
        return {};

    const auto& first = info.entries.front();

    // Interest, enter and exit ask for this check, but move and drop do not. An entry with
    // arrangement 3, track 0 and clip 7 is therefore refused here for the former, while the latter
    // still look up clip 7.
    if (needsNonZeroIds && (first.arrangementId == 0 || first.trackId == 0 || first.clipId == 0))
        return {};

    return resolve(first);
}

std::vector<ClipDropTarget::ClipPtr> ClipDropTarget::resolveDraggedClips(const DraggedItemInfo& info) const
{
    std::vector<ClipPtr> clips;

    if (timeline == nullptr || info.isTrackDrag)
        return clips;

    // Entries whose clip is gone are left out, so the result can be shorter than the entries and
    // its indices need not match theirs.
    for (const auto& entry : info.entries)
        if (auto clip = resolve(entry))
            clips.push_back(std::move(clip));

    return clips;
}

juce::Point<float> ClipDropTarget::snappedPositionOf(const SourceDetails& details, const DraggedItemInfo& info) const
{
    // The offset leads from the pointer to the image's left edge: a pointer at 130 with an offset
    // of -30 snaps 100, not 130. Only x is snapped. The timeline must not be null, which callers
    // ensure by first getting a clip from resolveFirst().
    const auto imageX = static_cast<float>(details.localPosition.x) + info.mouseOffsetX;
    return { timeline->snapPixelPosition(imageX), static_cast<float>(details.localPosition.y) };
}

bool ClipDropTarget::isInterestedInDragSource(const SourceDetails& details)
{
    if (!DraggedItemInfo::isDraggedItemInfo(details.description))
        return false;

    // Only the first clip decides whether the whole drag is of interest, unlike a track drag,
    // where each entry is asked about.
    const auto first = resolveFirst(DraggedItemInfo::fromVar(details.description), true);
    return first != nullptr && isInterestedInClip(first);
}

void ClipDropTarget::itemDragEnter(const SourceDetails& details)
{
    const auto info = DraggedItemInfo::fromVar(details.description);

    if (const auto first = resolveFirst(info, true))
        clipDragEnter(first, details.localPosition, snappedPositionOf(details, info));
}

void ClipDropTarget::itemDragExit(const SourceDetails& details)
{
    const auto info = DraggedItemInfo::fromVar(details.description);

    if (const auto first = resolveFirst(info, true))
        clipDragExit(first, details.localPosition, snappedPositionOf(details, info));
}

void ClipDropTarget::itemDragMove(const SourceDetails& details)
{
    const auto info = DraggedItemInfo::fromVar(details.description);

    if (const auto first = resolveFirst(info, false))
    {
        // The cast drops the fraction, so 130 with an offset of -30.5 gives 99.
        const juce::Point<int> imagePosition {
            static_cast<int>(static_cast<float>(details.localPosition.x) + info.mouseOffsetX), details.localPosition.y
        };
        // Stored before the hook runs, so that clipDragMove() can already read the current pointer
        // position. Enter, exit and drop leave it as it was.
        dragPointerPosition = details.localPosition;
        clipDragMove(first, resolveDraggedClips(info), imagePosition, snappedPositionOf(details, info));
    }
}

void ClipDropTarget::itemDropped(const SourceDetails& details)
{
    const auto info = DraggedItemInfo::fromVar(details.description);

    if (const auto first = resolveFirst(info, false))
        clipDropped(first, details.localPosition, snappedPositionOf(details, info));
}

//======================================================================================================================
TrackDropTarget::TrackPtr TrackDropTarget::resolve(const DraggedTrackRef& ref)
{
    // Null both when the view knows no such arrangement and when the arrangement finds no such
    // track.
    const auto arrangement = findArrangement(ref.arrangementId);
    return arrangement != nullptr ? arrangement->getTrack(ref.trackId) : nullptr;
}

TrackDropTarget::TrackPtr TrackDropTarget::resolveFirst(const SourceDetails& details)
{
    const auto info = DraggedTrackInfo::fromVar(details.description);
    return info.entries.empty() ? nullptr : resolve(info.entries.front());
}

bool TrackDropTarget::isInterestedInDragSource(const SourceDetails& details)
{
    if (!DraggedTrackInfo::isDraggedTrackInfo(details.description))
        return false;

    // One refused track refuses the whole drag. A track that cannot be found is passed on as null,
    // so isInterestedInTrack() has to cope with null, whereas the drag hooks below get a track
    // that was found.
    for (const auto& entry : DraggedTrackInfo::fromVar(details.description).entries)
        if (!isInterestedInTrack(resolve(entry)))
            return false;

    return true;
}

void TrackDropTarget::itemDragEnter(const SourceDetails& details)
{
    if (const auto track = resolveFirst(details))
        trackDragEnter(track, details.localPosition);
}

void TrackDropTarget::itemDragMove(const SourceDetails& details)
{
    if (const auto track = resolveFirst(details))
        trackDragMove(track, details.localPosition);
}

void TrackDropTarget::itemDragExit(const SourceDetails& details)
{
    if (const auto track = resolveFirst(details))
        trackDragExit(track, details.localPosition);
}

void TrackDropTarget::itemDropped(const SourceDetails& details)
{
    if (const auto track = resolveFirst(details))
        trackDropped(track, details.localPosition);
}
} // namespace Orvanta::UI::Utility
