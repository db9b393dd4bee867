#include "core/sequencer/arrangement/DeferredSteps.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/MasterTransform.h"
#include "core/sequencer/transforms/TransformMakers.h"
#include "core/sequencer/transforms/voicing/VoicingData.h"

#include <algorithm>
#include <array>
#include <ranges>
#include <type_traits>

namespace Orvanta::Core::Sequencer
{
namespace
{
/** The entries of the registry from one on, as the members of the kept binary forms, passing over those that left. */
template <typename Entry>
class StillRegistered
{
public:
    class Iterator
    {
    public:
        using value_type = PayloadCache::List::Member;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const Entry* from, const Entry* to) : at(from), end(to) { passOverThoseThatLeft(); }

        value_type operator*() const { return { at->uid, at->transform }; }

        Iterator& operator++()
        {
            ++at;
            passOverThoseThatLeft();
            return *this;
        }

        Iterator operator++(int)
        {
            auto was = *this;
            ++*this;
            return was;
        }

        bool operator==(const Iterator& other) const { return at == other.at; }

    private:
        void passOverThoseThatLeft()
        {
            while (at != end && at->transform == nullptr)
                ++at;
        }

        const Entry* at = nullptr;
        const Entry* end = nullptr;
    };

    StillRegistered(const Entry* from, const Entry* to) : first(from), last(to) {}

    Iterator begin() const { return { first, last }; }
    Iterator end() const { return { last, last }; }

private:
    const Entry* first;
    const Entry* last;
};
} // namespace

namespace
{

constexpr auto typeName = "project";
constexpr auto transformsKey = "transforms";
constexpr auto arrangementsKey = "arrangements";
constexpr auto extractedVoicingKey = "extractedVoicing";

/** In the order that Project::deserialize() takes them. */
constexpr std::array<std::string_view, 2> listsReadAsRestored { transformsKey, arrangementsKey };

void bindMasterTransforms(const TransformList& restored)
{
    for (const auto& transform : restored)
        if (const auto master = std::dynamic_pointer_cast<MasterTransform>(transform))
            master->bind();
}

} // namespace

SerializedData Project::serialize() const
{
    std::vector<SerializedData> savedArrangements;

    for (const auto& [uid, arrangement] : arrangements)
        if (arrangement->shouldSerialize())
            savedArrangements.push_back(arrangement->serialize());

    SerializedData data { { SerializedKeys::type, typeName } };
    data.set(SerializedKeys::properties, properties.serialize());
    data.set(transformsKey, serializeTransformsInOrder(getTransformUidsInWrittenOrder()));
    data.set(arrangementsKey, std::move(savedArrangements));
    data.set(extractedVoicingKey, extractedVoicing->serialize());
    return data;
}

std::vector<Uid> Project::getTransformUidsInWrittenOrder() const
{
    std::vector<Uid> uids;
    uids.reserve(transformsInOrder.size());

    for (const auto& registered : transformsInOrder)
        if (registered.transform != nullptr && !globalTransformUids.contains(registered.uid))
            uids.push_back(registered.uid);

    uids.insert(uids.end(), globalTransformUids.begin(), globalTransformUids.end());
    return uids;
}

PropertyArchive::Payload Project::serializeToPayload(PayloadCache& cache) const
{
    using Payload = PropertyArchive::Payload;
    using Member = PayloadCache::List::Member;

    cache.clearUnless(getUndoManager().getUnattributedRevision());
    cache.takeStampedRevisions();

    Payload::ListOfMaps savedTransforms, savedArrangements;

    // Each gives the members after a uid in the order of their uids.
    const auto allTransforms = [this](Uid after)
    {
        const auto first = std::ranges::upper_bound(transformsInOrder, after, {}, &RegisteredTransform::uid);
        return StillRegistered(std::to_address(first), std::to_address(transformsInOrder.end()));
    };
    const auto globalTransforms = [this](Uid after)
    {
        std::vector<Member> members;

        for (const auto uid : std::ranges::subrange(globalTransformUids.upper_bound(after), globalTransformUids.end()))
            if (const auto found = transforms.find(uid); found != transforms.end())
                members.push_back({ uid, found->second.get() });

        return members;
    };
    const auto transformOf = [](const Member& member) -> const Transform&
    { return *static_cast<const Transform*>(member.object); };

    // The global transforms are kept in a list of their own, written after all the others: the list of all of them
    // leaves those out, and does not watch them.
    const auto writeList = [&](const void* owner, const auto& members, bool leavesOutGlobals)
    {
        const auto isLeftOut = [&](const Member& member)
        { return leavesOutGlobals && globalTransformUids.contains(member.uid); };

        cache.getList(owner).write(
            cache, registryMembership, members,
            [&](const Member& member)
            {
                if (isLeftOut(member))
                    return PayloadCache::Sources {};

                const auto& transform = transformOf(member);
                return PayloadCache::Sources { transform.getRevisionToStamp().get(),
                                               transform.getProperties().getRevisionToStamp().get(), nullptr };
            },
            [&](const Member& member)
            {
                if (isLeftOut(member))
                    return PayloadCache::Signature {};

                const auto& transform = transformOf(member);
                return PayloadCache::Signature { transform.getRevision(), transform.getProperties().getRevision() };
            },
            [&](const Member& member)
            {
                const auto& transform = transformOf(member);
                return transform.shouldSerialize() && !isLeftOut(member)
                           ? std::optional<SerializedData>(transform.serialize())
                           : std::nullopt;
            },
            savedTransforms);
    };

    writeList(this, allTransforms, true);
    writeList(&globalTransformUids, globalTransforms, false);

    for (const auto& [uid, arrangement] : arrangements)
        if (arrangement->shouldSerialize())
            savedArrangements.add(arrangement->serializeToPayload(cache));

    SerializedData data { { SerializedKeys::type, typeName } };
    data.set(SerializedKeys::properties, properties.serialize());
    data.set(extractedVoicingKey, extractedVoicing->serialize());

    // A save takes the digest again from the first byte that changed, to the end. The global transforms, which follow
    // the global settings that a host automates, come after the thousands of other transforms of a big song, so that a
    // save after such a change digests the arrangements that follow them rather than nearly all of the song. The
    // transforms written after the arrangements, for the global ones to be last of all, would have every edit of an
    // arrangement digest all of the transforms again. The reader takes the lists by their keys and the transforms in
    // any order.
    std::pair<std::string, Payload::ListOfMaps> lists[] { { transformsKey, std::move(savedTransforms) },
                                                          { arrangementsKey, std::move(savedArrangements) } };
    return Payload::ofMapWithLists(data, lists);
}

void Project::serializeTransforms(SerializedData& data, const std::set<Uid>& transformUids) const
{
    data.set(transformsKey, serializeTransformsInOrder(transformUids));
}

template <typename Uids>
std::vector<SerializedData> Project::serializeTransformsInOrder(const Uids& transformUids) const
{
    std::vector<SerializedData> saved;

    for (const auto uid : transformUids)
        if (const auto transform = getTransform(uid).lock(); transform != nullptr && transform->shouldSerialize())
            saved.push_back(transform->serialize());

    return saved;
}

DeferredStep Project::deserialize(const SerializedData& data)
{
    return replaceDocument(data, data.getChildren(transformsKey), data.getChildren(arrangementsKey));
}

DeferredStep Project::deserialize(SerializedData&& data)
{
    auto transformEntries = data.takeChildren(transformsKey);
    auto arrangementEntries = data.takeChildren(arrangementsKey);
    return replaceDocument(data, transformEntries, arrangementEntries);
}

PropertyArchive::MapWithDeferredLists Project::readText(std::string_view utf8)
{
    return PropertyArchive::fromTextDeferringLists(utf8, listsReadAsRestored);
}

DeferredStep Project::deserialize(PropertyArchive::MapWithDeferredLists read)
{
    read.lists.resize(listsReadAsRestored.size());
    return replaceDocument(read.map, read.lists[0], read.lists[1]);
}

template <typename Entries>
DeferredStep Project::replaceDocument(const SerializedData& data, Entries& transformEntries,
                                      Entries& arrangementEntries)
{
    // Each clip's chain would run as its notes, its chain, its placement and its master transform came back, and
    // those of the clips below the master track would play the whole of it every time.
    auto held = std::make_shared<ChainRunHold>(*this);

    // The tracks go first: the master transforms then leave the watches of tracks that are gone, which costs nothing.
    clipboard.clear();
    clipEditor.reset();
    arrangements.clear();
    transforms.clear();
    transformsInOrder.clear();
    numLeftInOrder = 0;
    registryMembership.noteChange();
    globalTransformUids.clear();

    auto propertiesStep = properties.deserialize(data.getChild(SerializedKeys::properties));
    auto voicingStep = extractedVoicing->deserialize(data.getChild(extractedVoicingKey));

    // The arrangements bind the master transforms once their tracks are complete. Bound any earlier, each of them
    // would hear of every clip that is restored.
    std::vector<DeferredStep> steps;
    restoreTransforms(transformEntries, nullptr);
    steps.push_back(restoreArrangements(arrangementEntries));
    steps.push_back(std::move(voicingStep));
    steps.push_back(std::move(propertiesStep));
    steps.emplace_back([held] { held->release(); });
    return inSequence(std::move(steps));
}

DeferredStep Project::deserializeTransforms(const SerializedData& data)
{
    TransformList restored;
    restoreTransforms(data.getChildren(transformsKey), &restored);
    return [restored] { bindMasterTransforms(restored); };
}

template <typename Entries>
void Project::restoreTransforms(Entries& entries, TransformList* restored)
{
    if (restored != nullptr)
        restored->reserve(restored->size() + entries.size());

    // A song's load empties the registry first. Those that join one already filled are few.
    if (transformsInOrder.empty())
    {
        transforms.reserve(entries.size());
        transformsInOrder.reserve(entries.size());
    }

    for (auto& entry : entries)
    {
        if (auto transform = restoreTransform(entry); transform != nullptr && restored != nullptr)
            restored->push_back(std::move(transform));

        // Let go of while it is still in the cache, and its room is left to what the load makes next.
        if constexpr (!std::is_const_v<Entries>)
            entry = SerializedData();
    }
}

std::shared_ptr<Transform> Project::restoreTransform(const SerializedData& entry)
{
    constexpr auto serialize = true;

    const auto* name = entry.tryGet<std::string>(Transform::typeNameKey);
    const auto transform = name == nullptr ? nullptr
                                           : createTransformByTypeName(*this, getUndoManager(), *name, noUid,
                                                                       juce::Uuid::null(), serialize);

    if (transform == nullptr)
        return nullptr;

    // Nothing observes a transform that was made just now, and it needs no other to complete itself: it does so while
    // it is in the cache, rather than in a walk of its own over the tens of thousands of a song.
    runStep(transform->deserialize(entry));

    // Registered under 0, it would be the answer to every request for no transform.
    if (transform->getUid() == noUid)
        return nullptr;

    transform->initialise();
    enterInRegistry(transform);
    transformUidCounter.skipPast(transform->getUid());
    return transform;
}

template <typename Entries>
DeferredStep Project::restoreArrangements(Entries& entries)
{
    std::vector<HeldStep> held;
    held.reserve(entries.size());

    for (auto& entry : entries)
    {
        const auto arrangement = std::make_shared<Arrangement>(*this, noUid, getUndoManager(), Arrangement::Config {});

        if constexpr (std::is_const_v<Entries>)
            held.push_back(deserializeHeld(arrangement, entry));
        else
        {
            held.push_back({ arrangement, arrangement->deserialize(std::move(entry)) });
            entry = SerializedData();
        }

        arrangementUidCounter.skipPast(arrangement->getUid());

        if (arrangement->getUid() != noUid)
            arrangements.try_emplace(arrangement->getUid(), arrangement);
    }

    return inSequenceHolding(std::move(held));
}

} // namespace Orvanta::Core::Sequencer
