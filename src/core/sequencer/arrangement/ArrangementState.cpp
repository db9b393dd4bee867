/*
 * Saves an arrangement and restores it. serialize builds the whole tree anew, while
 * serializeToPayload lets a cache reuse clips and tracks whose revisions have not changed. Loading
 * empties the arrangement, puts clips, tracks and scenes in place at once, and returns a deferred
 * step holding the work that has to wait. That step must be run by the caller: it finishes the
 * parts in order, then binds the master transforms, then tells the observers.
 */
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/DeferredSteps.h"
#include "core/sequencer/transforms/TransformFactory.h"

#include <ranges>
#include <type_traits>

namespace Orvanta::Core::Sequencer
{

namespace
{

constexpr auto typeName = "arrangement";
// Both writers and the loader share these keys, so changing one cuts off what is saved under the
// old name.
constexpr auto clipsKey = "clips";
constexpr auto tracksKey = "tracks";
constexpr auto scenesKey = "scenes";

} // namespace

SerializedData Arrangement::serialize() const
{
    std::vector<Uid> clipUids;
    std::vector<SerializedData> savedTracks, savedScenes;

    for (const auto& [uid, clip] : clips)
        clipUids.push_back(uid);

    for (const auto& track : tracks)
        savedTracks.push_back(track->serialize());

    for (const auto& [uid, scene] : scenes)
        savedScenes.push_back(scene->serialize());

    SerializedData data { { SerializedKeys::type, typeName }, { SerializedKeys::uid, getUid() } };
    data.set(SerializedKeys::properties, properties.serialize());
    serializeClips(data, clipUids);
    data.set(tracksKey, std::move(savedTracks));
    data.set(scenesKey, std::move(savedScenes));
    return data;
}

PropertyArchive::Payload Arrangement::serializeToPayload(PayloadCache& cache) const
{
    using Payload = PropertyArchive::Payload;

    Payload::ListOfMaps savedClips, savedTracks;
    std::vector<SerializedData> savedScenes;

    // Lists the clips after a given uid, in uid order: with 3, 5 and 8, asking after 5 gives 8
    // alone. The view reads the map as it is walked, so the clips must not change meanwhile.
    const auto members = [this](Uid after)
    {
        return std::ranges::subrange(clips.upper_bound(after), clips.end())
               | std::views::transform(
                   [](const auto& entry) {
                       return PayloadCache::List::Member { entry.first, entry.second.get() };
                   });
    };
    const auto clipOf = [](const PayloadCache::List::Member& member) -> const Clip&
    { return *static_cast<const Clip*>(member.object); };

    cache.getList(this).write(
        cache, clipMembership, members,
        [&](const PayloadCache::List::Member& member)
        {
            const auto& clip = clipOf(member);
            const auto* content = clip.getNoteSequence();
            // Covers the same three revisions as the signature below, in the same order, with null
            // where a clip has no sequence.
            return PayloadCache::Sources {
                clip.getProperties().getRevisionToStamp().get(),
                content != nullptr ? content->getRevisionToStamp().get() : nullptr,
                content != nullptr ? content->getProperties().getRevisionToStamp().get() : nullptr,
            };
        },
        [&](const PayloadCache::List::Member& member)
        {
            const auto& clip = clipOf(member);
            const auto* content = clip.getNoteSequence();
            // A change to the clip's properties, its content or the content's properties alters
            // one of the three, which tells the cache that the saved form is out of date.
            return PayloadCache::Signature {
                clip.getProperties().getRevision(),
                content != nullptr ? content->getRevision() : 0,
                content != nullptr ? content->getProperties().getRevision() : 0,
            };
        },
        [&](const PayloadCache::List::Member& member) { return std::optional(clipOf(member).serialize()); },
        savedClips);

    for (const auto& track : tracks)
    {
        const auto* factory = track->getDefaultTransformFactory();
        const auto* factoryTemplate = factory != nullptr ? factory->getTemplate().get() : nullptr;
        // The factory's template counts as part of the track, so that an edit to it alone makes
        // the track be written anew.
        const PayloadCache::Signature signature {
            track->getRevision(),
            track->getProperties().getRevision(),
            factoryTemplate != nullptr ? factoryTemplate->getRevision() : 0,
            factoryTemplate != nullptr ? factoryTemplate->getProperties().getRevision() : 0,
        };
        savedTracks.add(track->serializeToPayload(cache, signature));
    }

    for (const auto& [uid, scene] : scenes)
        savedScenes.push_back(scene->serialize());

    SerializedData data { { SerializedKeys::type, typeName }, { SerializedKeys::uid, getUid() } };
    data.set(SerializedKeys::properties, properties.serialize());
    data.set(scenesKey, std::move(savedScenes));

    std::pair<std::string, Payload::ListOfMaps> lists[] { { clipsKey, std::move(savedClips) },
                                                          { tracksKey, std::move(savedTracks) } };
    return Payload::ofMapWithLists(data, lists);
}

void Arrangement::serializeClips(SerializedData& data, const std::vector<Uid>& clipUids) const
{
    std::vector<SerializedData> saved;

    for (const auto uid : clipUids)
        if (const auto clip = getClip(uid))
            saved.push_back(clip->serialize());

    data.set(clipsKey, std::move(saved));
}

DeferredStep Arrangement::deserialize(const SerializedData& data)
{
    return replaceContent(data, data.getChildren(clipsKey));
}

DeferredStep Arrangement::deserialize(SerializedData&& data)
{
    // Taken out of the data, the entries can be changed, which lets restoreClips free them one by
    // one as it goes.
    auto entries = data.takeChildren(clipsKey);
    return replaceContent(data, entries);
}

template <typename Entries>
DeferredStep Arrangement::replaceContent(const SerializedData& data, Entries& clipEntries)
{
    // Data without a uid leaves the arrangement as it was, since nothing has been cleared yet.
    if (!data.contains(SerializedKeys::uid))
        return {};

    setUid(data.get<Uid>(SerializedKeys::uid));
    // The index, its count of emptied entries and the map go together, or lookups would still find
    // the old clips.
    clipIndex.clear();
    numUnindexed = 0;
    clips.clear();
    clipMembership.noteChange();
    tracks.clear();
    scenes.clear();

    std::vector<DeferredStep> steps;
    steps.push_back(properties.deserialize(data.getChild(SerializedKeys::properties)));
    steps.push_back(restoreClips(clipEntries, GlobalTransforms::asSaved));
    steps.push_back(deserializeTracks(data));
    deserializeScenes(data);

    // Waits until the clips and tracks are finished; the observers come last, so that they see the
    // whole arrangement.
    steps.emplace_back([this] { bindMasterTransforms(); });
    steps.emplace_back([this] { notifyObservers(&Observer::onArrangementDeserialized, *this); });
    return inSequence(std::move(steps));
}

// Adds to the clips already there instead of replacing them; where a uid is taken, the present
// clip stays.
DeferredStep Arrangement::deserializeClips(const SerializedData& data, GlobalTransforms globalTransforms)
{
    return restoreClips(data.getChildren(clipsKey), globalTransforms);
}

template <typename Entries>
DeferredStep Arrangement::restoreClips(Entries& entries, GlobalTransforms globalTransforms)
{
    std::vector<HeldStep> held;
    held.reserve(entries.size());

    for (auto& entry : entries)
    {
        const auto clip = std::make_shared<Clip>(noUid, *this, getUndoManager(), Clip::Config {});
        auto restored = deserializeHeld(clip, entry);

        // Let go of while it is still in the cache, and its room is left to what the load makes next.
        if constexpr (!std::is_const_v<Entries>)
            entry = SerializedData();

        // Kept under 0, it would be the answer to every request for no clip.
        if (clip->getUid() == noUid)
            continue;

        // The clip's own step runs first and the global transforms come after it. The captured
        // pointer keeps the clip alive until then.
        if (globalTransforms == GlobalTransforms::attach && clip->getNoteSequence() != nullptr)
            restored.step = [clip, step = std::move(restored.step)]
            {
                runStep(step);
                clip->getNoteSequence()->attachGlobalTransforms(ActionContext::unrecorded());
            };

        held.push_back(std::move(restored));
        // Of two entries with one uid the first wins, in the map and the index alike.
        if (clips.try_emplace(clip->getUid(), clip).second)
            indexClip(clip);

        clipMembership.noteChange();
        // A clip made later must not get a loaded uid.
        clipUidCounter.skipPast(clip->getUid());
    }

    return inSequenceHolding(std::move(held));
}

DeferredStep Arrangement::deserializeTracks(const SerializedData& data)
{
    const auto& entries = data.getChildren(tracksKey);
    std::vector<HeldStep> held;
    held.reserve(entries.size());

    for (const auto& entry : entries)
    {
        const auto track = std::make_shared<Track>(noUid, *this, getUndoManager(), Track::Config {});
        // Held before the uid is checked, so the step of a track that is turned away below still
        // runs, unlike that of a clip without a uid.
        held.push_back(deserializeHeld(track, entry));
        trackUidCounter.skipPast(track->getUid());

        // Everyone finds a track by its uid, and 0 is the answer for a clip that lies on none.
        if (track->getUid() != noUid && getTrack(track->getUid()) == nullptr)
            tracks.push_back(track);
    }

    return inSequenceHolding(std::move(held));
}

// Scenes leave no deferred step, so they are complete on return. An entry without a uid is
// dropped, and of two with the same uid the first stays.
void Arrangement::deserializeScenes(const SerializedData& data)
{
    for (const auto& entry : data.getChildren(scenesKey))
    {
        const auto scene = std::make_shared<Scene>(noUid, 0.0, 0.0, juce::String(), *this);
        scene->deserialize(entry);
        sceneUidCounter.skipPast(scene->getUid());

        if (scene->getUid() != noUid)
            scenes.try_emplace(scene->getUid(), scene);
    }
}

} // namespace Orvanta::Core::Sequencer
