/*
 * Saves a track and restores it. serialize() builds the data as a tree, while serializeToPayload()
 * makes the binary form from cached parts, so a change to the saved fields concerns both writers
 * and the reader. Restoring fills in the placements at once but leaves observing and announcing
 * the clips to a deferred step, which the caller has to run.
 */
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/DeferredSteps.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/transforms/TransformFactory.h"

#include <bit>
#include <ranges>

namespace Orvanta::Core::Sequencer
{

namespace
{

constexpr auto typeName = "track";
// These keys are part of the saved data: after a rename, values stored under the old key are no
// longer found.
constexpr auto factoryKey = "defaultTransformFactory";
constexpr auto attachedClipsKey = "attachedClips";
constexpr auto clipMetaKey = "clipMetaData";
constexpr auto timeIntervalKey = "timeInterval";
constexpr auto contentOffsetKey = "contentOffset";

} // namespace

SerializedData Track::ClipMeta::serialize() const
{
    SerializedData data;
    data.reserve(2);
    data.append(contentOffsetKey, contentOffset);
    data.append(timeIntervalKey, timeInterval.serialize());
    return data;
}

DeferredStep Track::ClipMeta::deserialize(const SerializedData& data)
{
    contentOffset = readTicks(data, contentOffsetKey);
    return timeInterval.deserialize(data.getChild(timeIntervalKey));
}

SerializedData Track::serialize() const
{
    std::vector<SerializedData> attachedClips;

    // The map gives uid order, so the output does not depend on the order in which clips were
    // placed.
    for (const auto& [uid, slot] : placements)
        attachedClips.push_back({ { SerializedKeys::uid, uid }, { clipMetaKey, slot.meta.serialize() } });

    SerializedData data { { SerializedKeys::type, typeName }, { SerializedKeys::uid, getUid() } };
    data.set(SerializedKeys::properties, properties.serialize());
    data.set(attachedClipsKey, std::move(attachedClips));

    // Without a factory the key is left out, and a restore then ends with no factory.
    if (defaultTransformFactory != nullptr)
        data.set(factoryKey, defaultTransformFactory->serialize());

    return data;
}

PropertyArchive::Payload Track::serializeToPayload(PayloadCache& cache, const PayloadCache::Signature& signature) const
{
    using Payload = PropertyArchive::Payload;

    // A track holds every placement of its row, and a long row grows by one at a time: each placement is kept apart,
    // known by all that it writes.
    Payload::ListOfMaps attachedClips;

    const auto members = [this](Uid after)
    {
        // Starts just past the given uid, so a walk can resume from the last one it handled. The
        // members point into the map, whose elements stay where they are while others come and go.
        return std::ranges::subrange(placements.upper_bound(after), placements.end())
               | std::views::transform(
                   [](const auto& entry) {
                       return PayloadCache::List::Member { entry.first, &entry.second };
                   });
    };

    // A placement has no revision of its own: any change of one walks them all, and each is known by what it writes.
    cache.getList(this).write(
        cache, placementMembership, members, [](const PayloadCache::List::Member&) { return PayloadCache::Sources {}; },
        [](const PayloadCache::List::Member& member)
        {
            const auto& meta = static_cast<const Slot*>(member.object)->meta;
            // Compares bit patterns, so any change of a value counts, however small. A field added
            // to ClipMeta belongs here too, or a change to it alone would leave the old bytes in
            // use.
            return PayloadCache::Signature { std::bit_cast<Revision::Stamp>(meta.timeInterval.start),
                                             std::bit_cast<Revision::Stamp>(meta.timeInterval.length),
                                             std::bit_cast<Revision::Stamp>(meta.contentOffset) };
        },
        [](const PayloadCache::List::Member& member)
        {
            // The cast has to match the pointer that the members lambda stores, which is to a
            // Slot.
            const auto& meta = static_cast<const Slot*>(member.object)->meta;
            std::optional<SerializedData> data(std::in_place);
            data->reserve(2);
            data->append(clipMetaKey, meta.serialize());
            data->append(SerializedKeys::uid, member.uid);
            return data;
        },
        attachedClips);

    std::pair<std::string, Payload::ListOfMaps> lists[] { { attachedClipsKey, std::move(attachedClips) } };

    const auto* head = cache.getPayload(
        this, signature,
        [&]
        {
            // The same fields as in serialize() except the clips. They are rebuilt when the
            // signature changes, so it has to change with the properties and with the factory,
            // whose replacement is not announced.
            SerializedData data { { SerializedKeys::type, typeName }, { SerializedKeys::uid, getUid() } };
            data.set(SerializedKeys::properties, properties.serialize());

            if (defaultTransformFactory != nullptr)
                data.set(factoryKey, defaultTransformFactory->serialize());

            Payload first;
            // The head is made for the number of lists that follow it, so its count comes from the
            // same array that is joined on below.
            first.pieces.push_back({ .part = Payload::headOfMapWithLists(data, std::size(lists)) });
            return std::optional(std::move(first));
        });

    // The builder stores exactly one piece, the head. The placements are joined to it on each call
    // and are not kept with it.
    return Payload::ofMapWithLists(head->pieces.front().part, lists);
}

DeferredStep Track::deserialize(const SerializedData& data)
{
    // The sorted list and the end time derive from the placements and are dropped with them. This
    // happens before the uid is checked, so data without one leaves an empty track.
    placements.clear();
    sortedPlacements.reset();
    endTime.reset();
    placementMembership.noteChange();

    if (!data.contains(SerializedKeys::uid))
        return {};

    setUid(data.get<Uid>(SerializedKeys::uid));
    auto propertiesStep = properties.deserialize(data.getChild(SerializedKeys::properties));
    auto factoryStep = deserializeDefaultTransformFactory(data.getChild(factoryKey));

    if (!deserializePlacements(data))
        return {};

    // Captures the track by plain pointer, so the track has to outlive the step. The uids are a
    // list of their own, which observers cannot upset by changing placements, and a clip that
    // cannot be observed is not announced.
    const auto attachClips = [this]
    {
        for (const auto uid : getClipUidsSortedByStart())
            if (observeClip(uid))
                notifyObservers(&Observer::onClipAttached, *this, uid);
    };

    return inSequence({ attachClips, std::move(propertiesStep), std::move(factoryStep) });
}

DeferredStep Track::deserializeDefaultTransformFactory(const SerializedData& data)
{
    // Dropped first, so that a factory from before the restore does not survive data that has
    // none.
    defaultTransformFactory.reset();

    if (!data.contains(TransformFactory::templateKey))
        return {};

    defaultTransformFactory = std::make_unique<TransformFactory>(arrangement.getProject(), nullptr, nullptr);
    return defaultTransformFactory->deserialize(data);
}

/** False when it had to stop at an entry that names no clip. */
bool Track::deserializePlacements(const SerializedData& data)
{
    for (const auto& entry : data.getChildren(attachedClipsKey))
    {
        if (!entry.contains(SerializedKeys::uid))
            return false;

        const auto uid = entry.get<Uid>(SerializedKeys::uid);

        // The arrangement must already hold its clips, since entries for unknown ones are skipped.
        // Of two entries for the same clip the first counts. The interval's step runs right away
        // because attachClips later sorts by start; the new slot has no clip observer until then.
        if (uid != noUid && !hasClip(uid) && arrangement.getClip(uid) != nullptr)
            runStep(placements[uid].meta.deserialize(entry.getChild(clipMetaKey)));
    }

    return true;
}

} // namespace Orvanta::Core::Sequencer
