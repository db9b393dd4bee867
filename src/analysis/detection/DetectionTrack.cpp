#include "analysis/detection/DetectionTrack.h"

#include "core/music_theory/Chord.h"
#include "core/sequencer/base/Ticks.h"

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

std::vector<Sequencer::Uid> getClipUids(const Arrangement& arrangement)
{
    const auto track = arrangement.getMasterTrack();
    return track != nullptr ? track->getClipUidsSortedByStart() : std::vector<Sequencer::Uid> {};
}

void deleteAllClips(Arrangement& arrangement, const ActionContext& context, bool notifyEach)
{
    auto uids = getClipUids(arrangement);

    for (const auto& [uid, clip] : arrangement.getClips())
        if (std::find(uids.begin(), uids.end(), uid) == uids.end())
            uids.push_back(uid);

    for (std::size_t i = 0; i < uids.size(); ++i)
        arrangement.deleteClip(uids[i], context.withNotify(context.notify && (notifyEach || i + 1 == uids.size())));
}
} // namespace Orvanta::Core::Analysis::DetectionTrack
