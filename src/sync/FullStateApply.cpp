#include "core/sequencer/arrangement/DeferredSteps.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/MasterTransform.h"
#include "core/sequencer/transforms/Transform.h"
#include "state/browse/Browse.h"
#include "sync/FullState.h"
#include "sync/Retargeter.h"

namespace Orvanta::Sync
{
using namespace Core::Sequencer;

namespace
{
constexpr auto attachedClipsKey = "attachedClips";

/** A restore of the track would stop at an entry without a uid, with some clips placed and no one told. */
bool namesEveryClip(const SerializedData& track)
{
    return std::ranges::all_of(track.getChildren(attachedClipsKey),
                               [](const SerializedData& entry) { return entry.contains(SerializedKeys::uid); });
}

/** The track that receives the map is no fresh one, as a restore would make, but the live main track: it keeps its
    uid, by which its engine and the views know it, and stays the master track that the other tracks follow. */
SerializedData asLiveMainTrack(SerializedData received, const Track& mainTrack)
{
    received.set(SerializedKeys::uid, mainTrack.getUid());

    auto properties = received.get<SerializedData>(SerializedKeys::properties);
    properties.set(Track::Keys::isMaster, true);
    received.set(SerializedKeys::properties, std::move(properties));
    return received;
}

/** A leader sends none of its global transforms. One that came all the same would join the follower's own, and every
    chord the follower makes after would carry it. */
SerializedData withoutGlobalTransforms(SerializedData transforms)
{
    const auto isGlobal = [](const SerializedData& entry)
    { return entry.getChild(SerializedKeys::properties).get<bool>(Transform::Keys::global, false); };

    for (auto& [key, value] : transforms.getEntries())
        if (auto* entries = std::get_if<std::vector<SerializedData>>(&value))
            std::erase_if(*entries, isGlobal);

    return transforms;
}

/** As a restore of the whole arrangement does, once the clips lie on the track. */
void bindMasterTransforms(Arrangement& arrangement, const Track& track)
{
    for (const auto clipUid : track.getClipUidsSortedByStart())
    {
        auto* sequence = arrangement.getNoteSequence(clipUid);

        if (sequence == nullptr)
            continue;

        const auto transform = sequence->getTransformOfType(TransformType::master).lock();

        if (const auto master = std::dynamic_pointer_cast<MasterTransform>(transform))
        {
            master->bind();
            sequence->reapplyTransforms();
        }
    }
}
} // namespace

bool FullState::applyTo(Arrangement& arrangement, SyncConnection::Retargeter& retargeter, State::Browse& browse) const
{
    const auto mainTrack = arrangement.getMasterTrack();
    const auto remoteTrackUid = track.get<Uid>(SerializedKeys::uid);

    if (mainTrack == nullptr || remoteTrackUid == noUid || !namesEveryClip(track))
        return false;

    // One edit, so that those who follow the track, as its engine does, take in the whole state once rather than
    // after every clip. The undo history is not touched.
    const UndoManager::ScopedEdit edit(mainTrack->getUndoManager());

    for (const auto clipUid : mainTrack->getClipUidsSortedByStart())
        arrangement.deleteClip(clipUid, ActionContext::userEdit());

    retargeter.mapTrack(remoteTrackUid, mainTrack->getUid());
    const auto localTransforms = retargeter.retarget(withoutGlobalTransforms(transforms));
    const auto localClips = retargeter.retarget(clips);
    const auto localTrack = asLiveMainTrack(retargeter.retarget(track), *mainTrack);

    auto restoreTransforms = arrangement.getProject().deserializeTransforms(localTransforms);
    auto restoreClips = arrangement.deserializeClips(localClips, Arrangement::GlobalTransforms::attach);
    auto restoreTrack = mainTrack->deserialize(localTrack);
    runStep(inSequence({ std::move(restoreTransforms), std::move(restoreClips), std::move(restoreTrack) }));
    bindMasterTransforms(arrangement, *mainTrack);

    if (scale)
        browse.setSelectedScale(*scale);

    return true;
}
} // namespace Orvanta::Sync
