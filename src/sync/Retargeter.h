#pragma once

#include "core/sequencer/base/SerializedData.h"
#include "core/sequencer/base/UidOwner.h"
#include "sync/SyncConnection.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace Orvanta::Sync
{
/** Gives the tracks, clips and transforms that a leader sends uids of this instance, taken from the counters that the
    document itself uses, so that they never meet a local object's. A remote object keeps its local uid for as long as
    the connection lasts. Message thread only. */
class SyncConnection::Retargeter final
{
public:
    using Uid = Core::Sequencer::Uid;
    using SerializedData = Core::Sequencer::SerializedData;

    explicit Retargeter(std::function<Core::Sequencer::Arrangement*()> mainArrangement);

    /** A copy in which every uid of a track, clip or transform, and every reference to one, is a local uid. */
    SerializedData retarget(const SerializedData& data);

    /** The local uid for a remote one of a kind ("track", "clip" or "transform"); none for another kind. */
    std::optional<Uid> mapUid(Uid remoteUid, std::string_view type);

    /** Lets a remote track land on a local one. */
    void mapTrack(Uid remoteUid, Uid localUid) { tracks.insert_or_assign(remoteUid, localUid); }

private:
    void retargetMap(SerializedData& map);

    std::function<Core::Sequencer::Arrangement*()> mainArrangement;
    std::unordered_map<Uid, Uid> tracks, clips, transforms;
};
} // namespace Orvanta::Sync
