#include "analysis/detection/DetectionTrack.h"

#include "core/music_theory/Chord.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/base/UndoManager.h"

#include <algorithm>

namespace Orvanta::Core::Analysis::DetectionTrack
{
using Sequencer::noUid;

namespace
{
/** The master track's clip that starts last, without a walk of the row, which grows long. */
const Sequencer::Track::PlacedClip* findLastClip(const Arrangement& arrangement)
{
    const auto track = arrangement.getMasterTrack();

    if (track == nullptr || track->getPlacedClips().empty())
        return nullptr;

    return &track->getPlacedClips().back();
}
} // namespace

double toTicks(double quarterNotes)
{
    return quarterNotes * Sequencer::ticksPerQuarterNote;
}

Sequencer::Uid appendChord(Arrangement& arrangement, const MusicTheory::ChordPtr& chord, double lengthInTicks,
                           const ActionContext& context)
{
    const auto track = arrangement.getMasterTrack();

    if (track == nullptr || chord == nullptr)
        return noUid;

    const auto* last = findLastClip(arrangement);
    const auto start = last != nullptr ? last->getEnd() : 0.0;

    constexpr auto isChord = true;
    const auto uid = arrangement.createClip(chord->getName().toStdString(), isChord, context);

    if (uid == noUid)
        return noUid;

    track->attachClip(uid, start, lengthInTicks, context);

    if (auto* sequence = arrangement.getNoteSequence(uid))
        sequence->setChordFromPitches(chord, context);

    return uid;
}

bool replaceLastChord(Arrangement& arrangement, const MusicTheory::ChordPtr& chord, const ActionContext& context)
{
    const auto* last = findLastClip(arrangement);
    auto* sequence = last != nullptr ? arrangement.getNoteSequence(last->clipUid) : nullptr;

    if (sequence == nullptr || chord == nullptr)
        return false;

    sequence->setChordFromPitches(chord, context);
    return true;
}

bool hasClips(const Arrangement& arrangement)
{
    return findLastClip(arrangement) != nullptr;
}

Sequencer::Uid getLastClipUid(const Arrangement& arrangement)
{
    const auto* last = findLastClip(arrangement);
    return last != nullptr ? last->clipUid : noUid;
}

std::vector<Sequencer::Uid> getClipUids(const Arrangement& arrangement)
{
    const auto track = arrangement.getMasterTrack();
    return track != nullptr ? track->getClipUidsSortedByStart() : std::vector<Sequencer::Uid> {};
}

std::vector<Sequencer::Uid> getClipUidsToDelete(const Arrangement& arrangement)
{
    // The row from its last clip back: the track's list sorted by start, and the registry of transforms, which those
    // clips entered in the same order, each let go of their last entry and move none of the others.
    auto uids = getClipUids(arrangement);
    std::ranges::reverse(uids);

    auto onTheRow = uids;
    std::ranges::sort(onTheRow);

    for (const auto& [uid, clip] : arrangement.getClips())
        if (!std::ranges::binary_search(onTheRow, uid))
            uids.push_back(uid);

    return uids;
}

void deleteAllClips(Arrangement& arrangement, const ActionContext& context, bool notifyEach)
{
    const auto uids = getClipUidsToDelete(arrangement);

    // One edit, whose followers catch up once at its end rather than after each clip, with the whole song each time.
    const Sequencer::UndoManager::ScopedEdit oneEdit(arrangement.getUndoManager());

    for (std::size_t i = 0; i < uids.size(); ++i)
        arrangement.deleteClip(uids[i], context.withNotify(context.notify && (notifyEach || i + 1 == uids.size())));
}

Clearing::Clearing(const std::shared_ptr<Arrangement>& arrangementToClear)
    : arrangement(arrangementToClear), clipsLeft(getClipUidsToDelete(*arrangementToClear))
{
    std::ranges::reverse(clipsLeft);
    noteWhatIsLeft(*arrangementToClear);
}

void Clearing::noteWhatIsLeft(const Arrangement& current)
{
    numClipsLeft = current.getClips().size();
    lastClipLeft = getLastClipUid(current);
}

bool Clearing::isAsLeft(const Arrangement& current) const
{
    if (arrangement.lock().get() != &current)
        return true;

    return current.getClips().size() == numClipsLeft && getLastClipUid(current) == lastClipLeft;
}

bool Clearing::deleteUntil(const Arrangement& current, Clock::time_point deadline,
                           const Sequencer::UndoManager::ResumableTransaction& take)
{
    const auto listed = arrangement.lock();

    if (clipsLeft.empty() || listed.get() != &current)
        return true;

    // The first step deletes one clip, to learn what closing its writes costs, which grows with the song.
    const auto deletingUntil = stepEndCost ? deadline - *stepEndCost : Clock::time_point::min();
    Clock::time_point writesEnd;

    {
        const Sequencer::UndoManager::ResumableTransaction::Scope takesOwnWrites(take);

        do
        {
            listed->deleteClip(clipsLeft.back(), Sequencer::ActionContext::userEdit());
            clipsLeft.pop_back();
        } while (!clipsLeft.empty() && Clock::now() < deletingUntil);

        writesEnd = Clock::now();
    }

    stepEndCost = Clock::now() - writesEnd;
    noteWhatIsLeft(*listed);
    return false;
}
} // namespace Orvanta::Core::Analysis::DetectionTrack
