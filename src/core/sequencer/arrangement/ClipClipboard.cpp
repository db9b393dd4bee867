/*
 * Copied clips are duplicated inside their own arrangement and kept in one optional content,
 * grouped by source track, with starts counted from the earliest. Each copy attempt empties that
 * content first, so a failed one leaves nothing to paste. Pasting asks getPasteMode() whether the
 * copies go back to their source tracks or onto the target, then duplicates them again, which lets
 * one content be pasted repeatedly.
 */
#include "core/sequencer/arrangement/ClipClipboard.h"

#include "core/sequencer/arrangement/Project.h"

namespace Orvanta::Core::Sequencer
{

bool ClipClipboard::copy(const std::set<std::shared_ptr<Clip>>& clips)
{
    clear();

    const auto selection = findPlacements(clips);

    if (selection.empty())
        return false;

    const auto earliest = selection.front().placement.start;
    auto& source = selection.front().clip->getArrangement();
    Content copied { .sourceArrangementUid = source.getUid() };

    // The sort puts the least start in front, so this one test covers the whole selection.
    if (earliest < 0.0)
        return false;

    for (auto [clip, trackUid, placement] : selection)
    {
        // The loop works on its own copies of the entries. Clips at 960 and 1920, each 480 long,
        // get starts 0 and 960 and a span of 1440.
        placement.start -= earliest;
        copied.span = std::max(copied.span, placement.start + placement.length);

        if (placement.length <= 0.0)
            continue;

        if (auto held = source.getClip(source.copyClip(clip, ActionContext::silent())))
        {
            copied.groupsByTrack[trackUid].push_back({ std::move(held), trackUid, placement });
            copied.allFromMaster = copied.allFromMaster && source.getTrack(trackUid)->isMaster();
        }
    }

    if (!copied.groupsByTrack.empty())
        content = std::move(copied);

    // clear() emptied the content above, so it holds a value only when this call stored at least
    // one copy.
    return content.has_value();
}

/** Those of the clips that are placed, sorted by start. None when they are not all of one arrangement. */
std::vector<ClipClipboard::Entry> ClipClipboard::findPlacements(const std::set<std::shared_ptr<Clip>>& clips)
{
    std::vector<Entry> entries;
    const Arrangement* source = nullptr;

    for (const auto& clip : clips)
    {
        if (clip == nullptr)
            continue;

        // Tested before the track lookup, so even an unplaced clip of a second arrangement makes
        // the result empty.
        if (source != nullptr && source != &clip->getArrangement())
            return {};

        source = &clip->getArrangement();

        if (const auto track = source->getTrack(source->getTrackUidOfClip(clip->getUid())))
            entries.push_back({ clip, track->getUid(), track->getClipPlacement(clip->getUid()) });
    }

    // The set is ordered by pointer; the uid settles equal starts, so the order does not vary with
    // addresses.
    std::ranges::sort(entries, {},
                      [](const Entry& entry) { return std::pair(entry.placement.start, entry.clip->getUid()); });
    return entries;
}

void ClipClipboard::clear()
{
    content.reset();
}

void ClipClipboard::forgetArrangement(Uid arrangementUid)
{
    if (isFrom(arrangementUid))
        clear();
}

bool ClipClipboard::isFrom(Uid arrangementUid) const
{
    return content && content->sourceArrangementUid == arrangementUid;
}

bool ClipClipboard::contains(Uid arrangementUid, Uid clipUid) const
{
    if (!isFrom(arrangementUid))
        return false;

    for (const auto& [trackUid, entries] : content->groupsByTrack)
        for (const auto& entry : entries)
            if (entry.clip->getUid() == clipUid)
                return true;

    return false;
}

ClipClipboard::PasteMode ClipClipboard::getPasteMode(const Arrangement& target, Uid trackUid) const
{
    const auto track = target.getTrack(trackUid);

    if (!content || track == nullptr)
        return PasteMode::impossible;

    // This comes before the master test: within the source arrangement any existing track will do,
    // since the copies ignore it.
    if (isFrom(target.getUid()))
        return PasteMode::ontoSourceTracks;

    return content->allFromMaster && track->isMaster() ? PasteMode::ontoTargetTrack : PasteMode::impossible;
}

ClipClipboard::PasteMode ClipClipboard::getPasteMode(Uid arrangementUid, Uid trackUid) const
{
    const auto arrangement = project.getArrangement(arrangementUid);
    return arrangement != nullptr ? getPasteMode(*arrangement, trackUid) : PasteMode::impossible;
}

bool ClipClipboard::canPaste(Uid arrangementUid, Uid trackUid) const
{
    return getPasteMode(arrangementUid, trackUid) != PasteMode::impossible;
}

bool ClipClipboard::paste(Track& target, double time, const ActionContext& context) const
{
    auto& arrangement = target.getArrangement();
    const auto mode = getPasteMode(arrangement, target.getUid());

    if (mode == PasteMode::impossible)
        return false;

    const UndoManager::ScopedTransaction transaction(target.getUndoManager(), "Paste Clips");

    for (const auto& [sourceTrackUid, entries] : content->groupsByTrack)
    {
        const auto destination =
            arrangement.getTrack(mode == PasteMode::ontoTargetTrack ? target.getUid() : sourceTrackUid);

        if (destination == nullptr)
            continue;

        std::vector<Track::PlacedClip> copies;

        for (const auto& [clip, trackUid, placement] : entries)
            copies.push_back(
                { arrangement.copyClip(clip, context), placement.start, placement.length, placement.contentOffset });

        // Each track gets the span of the whole selection, not of its own clips, so all groups
        // share one extent from the paste time. A negative time becomes 0.
        destination->pasteClipsAtTime(copies, std::max(0.0, time), content->span, Track::noGrid, context);
    }

    return true;
}

} // namespace Orvanta::Core::Sequencer
