/*
 * Rewrites the uids in a leader's serialized data so that they fit the local document. retarget()
 * hands retargetMap() to the archive's transform as the callback that edits a map in place, and
 * retargetMap() sends uids through mapUid(), which remembers its answers in one table per kind. An
 * object and the references to it thus agree, whichever is met first. Without a main arrangement
 * no local uid can be had, and the uids stay as they came.
 */
#include "sync/Retargeter.h"

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/PropertyArchive.h"

namespace Orvanta::Sync
{
using namespace Core::Sequencer;

namespace
{
namespace Types
{
constexpr std::string_view track = "track";
constexpr std::string_view clip = "clip";
constexpr std::string_view transform = "transform";
} // namespace Types

constexpr auto attachedTransformsKey = "attachedTransforms";
constexpr auto attachedClipsKey = "attachedClips";
constexpr auto trackUidKey = "trackUid";
constexpr auto clipUidKey = "clipUid";
constexpr auto arrangementUidKey = "arrangementUid";

/** False when the key holds something else than a uid: the map is then left as it is from here on. */
bool replaceUid(SerializedData& map, const char* key, const std::function<std::optional<Uid>(Uid)>& replacement)
{
    if (!map.contains(key))
        return true;

    const auto* uid = map.tryGet<Uid>(key);

    if (uid == nullptr)
        return false;

    if (const auto local = replacement(*uid))
        map.set(key, *local);

    // Also reached when there was no replacement: the old uid stays, and that counts as success.
    return true;
}
} // namespace

SyncConnection::Retargeter::Retargeter(std::function<Arrangement*()> mainArrangementToUse)
    : mainArrangement(std::move(mainArrangementToUse))
{
}

SerializedData SyncConnection::Retargeter::retarget(const SerializedData& data)
{
    return PropertyArchive::transform(data, [this](SerializedData& map) { retargetMap(map); });
}

void SyncConnection::Retargeter::retargetMap(SerializedData& map)
{
    // The type picks the table, so both entries are needed; objects of other kinds keep their uid.
    if (const auto* type = map.tryGet<std::string>(SerializedKeys::type))
        if (const auto* uid = map.tryGet<Uid>(SerializedKeys::uid))
            if (const auto local = mapUid(*uid, *type))
                map.set(SerializedKeys::uid, *local);

    if (map.contains(attachedTransformsKey))
    {
        const auto* remote = map.tryGet<std::vector<Uid>>(attachedTransformsKey);

        // A value of the wrong type ends the work on this map: the keys below stay unchanged,
        // while a uid replaced above remains so.
        if (remote == nullptr)
            return;

        auto local = *remote;

        for (auto& uid : local)
            uid = mapUid(uid, Types::transform).value_or(uid);

        map.set(attachedTransformsKey, std::move(local));
    }

    if (map.contains(attachedClipsKey))
    {
        const auto* remote = map.tryGet<std::vector<SerializedData>>(attachedClipsKey);

        if (remote == nullptr)
            return;

        auto local = *remote;

        for (auto& entry : local)
            replaceUid(entry, SerializedKeys::uid, [this](Uid uid) { return mapUid(uid, Types::clip); });

        map.set(attachedClipsKey, std::move(local));
    }

    if (!replaceUid(map, trackUidKey, [this](Uid uid) { return mapUid(uid, Types::track); })
        || !replaceUid(map, clipUidKey, [this](Uid uid) { return mapUid(uid, Types::clip); }))
        return;

    // The remote value is not looked up, as there is a single target, the local main arrangement.
    replaceUid(map, arrangementUidKey,
               [this](Uid) -> std::optional<Uid>
               {
                   if (const auto* arrangement = mainArrangement())
                       return arrangement->getUid();

                   return std::nullopt;
               });
}

std::optional<Uid> SyncConnection::Retargeter::mapUid(Uid remoteUid, std::string_view type)
{
    auto* arrangement = mainArrangement();

    if (arrangement == nullptr)
        return std::nullopt;

    const auto lookUp = [remoteUid](std::unordered_map<Uid, Uid>& table, auto&& reserve)
    {
        // One call both finds and inserts. If remote track 7 is new and the counter gives 42, the
        // table keeps that pair, and the next 7 returns 42 without reserving again. A pair set by
        // mapTrack() counts as known, so it must be there before that track is first mapped, or
        // references already rewritten keep the reserved uid.
        const auto [entry, isNew] = table.try_emplace(remoteUid, noUid);

        if (isNew)
            entry->second = reserve();

        return entry->second;
    };

    if (type == Types::track)
        return lookUp(tracks, [arrangement] { return arrangement->reserveTrackUid(); });

    if (type == Types::clip)
        return lookUp(clips, [arrangement] { return arrangement->reserveClipUid(); });

    if (type == Types::transform)
        return lookUp(transforms, [arrangement] { return arrangement->getProject().reserveTransformUid(); });

    return std::nullopt;
}
} // namespace Orvanta::Sync
