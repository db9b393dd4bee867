#pragma once

#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/base/SequencerAction.h"
#include "core/sequencer/base/UidOwner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Orvanta::Core::Sequencer
{

/** The binary forms of the clips, tracks and transforms of one document, each kept until its object changes, so that
    writing a big document after an edit costs what the edit changed. Message thread, as the document is.

    An object is known by its address and by the revisions of its parts, which no other object shares: one made in the
    place of another that is gone is made anew. What the document writes there outside of its actions, such as a
    restore, must clear() it.
*/
class PayloadCache final
{
public:
    /** The revisions of an object's parts, and those of what they hold, that its binary form depends on. */
    using Signature = std::array<Revision::Stamp, 4>;

    /** The kept binary form of the object, or the one `serialize` makes when it has changed or is new. `serialize`
        gives a SerializedData, or an empty optional for an object that is not written, which is kept as such. Null
        for one that is not written. */
    template <typename Serialize>
    const PropertyArchive::Payload* get(const void* object, const Signature& signature, Serialize&& serialize)
    {
        return getPayload(object, signature,
                          [&]() -> std::optional<PropertyArchive::Payload>
                          {
                              std::optional<SerializedData> made = serialize();
                              return made ? std::optional(PropertyArchive::Payload::of(*made)) : std::nullopt;
                          });
    }

    /** The same for an object whose binary form `write` makes from parts, some perhaps kept here too. */
    template <typename Write>
    const PropertyArchive::Payload* getPayload(const void* object, const Signature& signature, Write&& write)
    {
        auto* entry = &kept[object];

        if (!entry->isMade || entry->signature != signature)
        {
            // What it writes may be kept here as well, which leaves the entry where it is.
            std::optional<PropertyArchive::Payload> made = write();
            entry->signature = signature;
            entry->isMade = true;
            entry->isWritten = made.has_value();
            entry->payload = made ? std::move(*made) : PropertyArchive::Payload {};
            ++numberMade;
            bytesMade += entry->payload.getSize();
        }

        if (std::exchange(entry->lastUsed, generation) != generation)
            ++numUsed;

        return entry->isWritten ? &entry->payload : nullptr;
    }

    /** The revisions whose objects' forms are kept in lists: at most three of each member. */
    using Sources = std::array<const Revision*, 3>;

    /** The kept binary forms of the members of a collection that the document writes in the order of their uids,
        such as its transforms or an arrangement's clips, in that order. A walk of the members is needed only when
        they have come or gone, and none when they only came after all the others or left from the end, as a row grows
        and is cleared; of those that stay, only the ones whose revisions were stamped since are looked at (see
        takeStampedRevisions()), so that writing a big collection after an edit costs what the edit changed and a copy
        of the kept forms. */
    class List
    {
    public:
        struct Member
        {
            Uid uid = noUid;
            const void* object = nullptr;
        };

        /** How the owner's members changed, which the owner notes at each change and hands to write() as it stands.
            The list is walked only when they changed, and then only at the end when every change since added a member
            after all the others or took one away near the end, as a row grows and is cleared from its end. */
        class Membership
        {
        public:
            /** Any change of the members that the list must see and that is none of those below. */
            void noteChange() { ++changes; }

            /** A member added after all the others, and nothing else changed. */
            void noteAppend()
            {
                ++changes;
                ++appends;
            }

            /** The member at `member`, still among the owner's members in the order of their uids, is taken away, and
                nothing else changed. One near the end counts as such; any other is a change like any other. An owner
                may count places that hold no member too: how near the end it is only has to be no less. */
            template <typename Iterator>
            void noteRemoval(Iterator member, Iterator end)
            {
                ++changes;

                if (const auto depth = depthFromTheEnd(member, end); depth > 0)
                {
                    ++removals;
                    removalDepths += depth;
                }
            }

            /** Every change noted, announced or not. */
            std::uint64_t getNumChanges() const { return changes; }

        private:
            friend class List;

            /** A member with this many others after it, or more, is not near the end. */
            static constexpr std::uint64_t nearTheEnd = 16;

            /** How near the end the member is: 1 for the last, 2 for the one before it, and so on; 0 for one that is
                not near the end. */
            template <typename Iterator>
            static std::uint64_t depthFromTheEnd(Iterator member, Iterator end)
            {
                std::uint64_t depth = 1;

                for (auto after = std::next(member); after != end; ++after)
                    if (++depth > nearTheEnd)
                        return 0;

                return depth;
            }

            /** `changes` counts every change, `appends` those of them that added a member after all the others,
                `removals` those that took one away near the end, and `removalDepths` adds up how near it each was. */
            std::uint64_t changes = 0;
            std::uint64_t appends = 0;
            std::uint64_t removals = 0;
            std::uint64_t removalDepths = 0;
        };

        /** Brings the list up to the members and adds the binary forms of those that are written to `written`.

            `members` (uid) gives those after the uid in the order of their uids, all of them for noUid; they are walked
            only when `membership` is not as it was, and only those after the ones known to stay when every change
            since was an append or a removal near the end. `sourcesOf` (member) gives the revisions that a member's
            form depends on, and `signatureOf` (member) their stamps; `serialize` (member) gives its SerializedData, or
            none for one that is not written. A list whose members have no revisions gives no sources and a
            `membership` that changes with any change of theirs, which has every member compared but after appends
            and removals near the end. */
        template <typename Members, typename SourcesOf, typename SignatureOf, typename Serialize>
        void write(PayloadCache& cache, const Membership& membership, const Members& members, SourcesOf&& sourcesOf,
                   SignatureOf&& signatureOf, Serialize&& serialize, PropertyArchive::Payload::ListOfMaps& written)
        {
            const auto isWalked = !hasMembership || membership.changes != lastMembership.changes;
            const auto numStaying = isWalked && hasMembership ? countStayingAtTheStart(membership, members) : 0;
            const auto isOnlyAtTheEnd = numStaying > 0;
            const auto firstNew = numStaying;

            if (isOnlyAtTheEnd)
                replaceTheEnd(cache, numStaying, members, sourcesOf);
            else if (isWalked)
                follow(cache, members(noUid), sourcesOf);

            hasMembership = true;
            lastMembership = membership;

            const auto refresh = [&](Entry& entry)
            {
                const Signature signature = signatureOf(entry.member);

                if (entry.isMade && entry.signature == signature)
                    return;

                std::optional<SerializedData> made = serialize(entry.member);
                entry.part = made ? PropertyArchive::Payload::partOf(*made) : nullptr;
                entry.signature = signature;
                entry.isMade = true;
                markChanged(entry.member.uid);
                ++cache.numberMade;
                cache.bytesMade += entry.part != nullptr ? entry.part->size() : 0;
            };

            // Members with revisions are new, or stamped since; the others are all compared, unless only new ones came.
            if (isWalked)
                for (auto entry = entries.begin() + static_cast<std::ptrdiff_t>(firstNew); entry != entries.end();
                     ++entry)
                    if (!hasSources || !entry->isMade)
                        refresh(*entry);

            for (const auto uid : std::exchange(suspects, {}))
                if (auto* entry = find(uid))
                    refresh(*entry);

            if (isWalked && !isOnlyAtTheEnd)
                writeAllBlocks();
            else
                writeChangedBlocks();

            for (const auto& keptBlock : blocks)
                if (keptBlock.numMaps > 0)
                    written.addBlock(keptBlock.parts, keptBlock.numMaps);
        }

    private:
        friend class PayloadCache;

        struct Entry
        {
            Member member;
            Sources sources {};
            Signature signature {};
            PropertyArchive::Payload::Part part;
            bool isMade = false;
        };

        /** The members are written in blocks of neighbouring uids, which a payload shares unless one of theirs changes:
            a big list after an edit is a few blocks made again and the others kept. */
        static constexpr int uidsPerBlockBits = 6;

        static Uid blockOf(Uid uid) { return uid >> uidsPerBlockBits; }

        void markChanged(Uid uid)
        {
            if (changedBlocks.empty() || changedBlocks.back() != blockOf(uid))
                changedBlocks.push_back(blockOf(uid));
        }

        struct KeptBlock
        {
            Uid block = 0;
            PropertyArchive::Payload::Block parts;
            std::size_t numMaps = 0;
        };

        void sortChangedBlocks()
        {
            std::ranges::sort(changedBlocks);
            changedBlocks.erase(std::ranges::unique(changedBlocks).begin(), changedBlocks.end());
        }

        using EntryIterator = std::vector<Entry>::iterator;

        static KeptBlock makeBlock(Uid block, EntryIterator first, EntryIterator last)
        {
            auto parts = std::make_shared<std::vector<PropertyArchive::Payload::Part>>();

            for (auto entry = first; entry != last; ++entry)
                if (entry->part != nullptr)
                    parts->push_back(entry->part);

            const auto numMaps = parts->size();
            return { block, std::move(parts), numMaps };
        }

        /** After the members came or went: every block is looked for again, and those that did not change are kept. */
        void writeAllBlocks()
        {
            sortChangedBlocks();
            std::vector<KeptBlock> made;
            made.reserve(blocks.size() + 1);
            auto old = blocks.begin();

            for (auto first = entries.begin(); first != entries.end();)
            {
                const auto block = blockOf(first->member.uid);
                const auto last = std::find_if(
                    first, entries.end(), [block](const Entry& entry) { return blockOf(entry.member.uid) != block; });

                while (old != blocks.end() && old->block < block)
                    ++old;

                if (old != blocks.end() && old->block == block && !std::ranges::binary_search(changedBlocks, block))
                    made.push_back(std::move(*old++));
                else
                    made.push_back(makeBlock(block, first, last));

                first = last;
            }

            blocks = std::move(made);
            changedBlocks.clear();
        }

        /** Only members changed, or came or left at the end: their blocks are made again, found by their uids. */
        void writeChangedBlocks()
        {
            sortChangedBlocks();

            for (const auto block : std::exchange(changedBlocks, {}))
            {
                const auto byUid = [](const Entry& entry) { return entry.member.uid; };
                const auto first = std::ranges::lower_bound(entries, block << uidsPerBlockBits, {}, byUid);
                const auto last = std::ranges::lower_bound(entries, (block + 1) << uidsPerBlockBits, {}, byUid);
                const auto found = std::ranges::lower_bound(blocks, block, {}, &KeptBlock::block);

                // A block whose members have all left goes with them, as writeAllBlocks() leaves it out.
                if (first == last)
                {
                    if (found != blocks.end() && found->block == block)
                        blocks.erase(found);
                }
                else if (found != blocks.end() && found->block == block)
                    *found = makeBlock(block, first, last);
                else
                    blocks.insert(found, makeBlock(block, first, last));
            }
        }

        Entry* find(Uid uid)
        {
            const auto found = std::ranges::lower_bound(entries, uid, {}, [](const Entry& e) { return e.member.uid; });
            return found != entries.end() && found->member.uid == uid ? &*found : nullptr;
        }

        template <typename Members>
        bool isGrownAtTheEnd(const Members& members) const
        {
            auto member = std::ranges::begin(members);

            for (const auto& entry : entries)
            {
                if (member == std::ranges::end(members) || (*member).uid != entry.member.uid
                    || (*member).object != entry.member.object)
                    return false;

                ++member;
            }

            return true;
        }

        /** A new member, whose revisions are watched from now on. */
        template <typename SourcesOf>
        Entry enter(PayloadCache& cache, const Member& member, SourcesOf& sourcesOf)
        {
            Entry entry { .member = member, .sources = sourcesOf(member) };

            for (const auto* source : entry.sources)
            {
                if (source != nullptr)
                {
                    cache.watchSource(*source, this, member.uid);
                    hasSources = true;
                }
            }

            return entry;
        }

        /** How many of the kept members, from the first on, are the owner's still, as they were, when every change
            since the last write came after all the others or left near the end. New members come after all those
            that stay, and one that leaves from a depth of d takes one of the last d of those: all but the sum of the
            depths are known to stay. None when the members changed otherwise, or when the last of those is not the
            owner's as it was: a list kept for an owner that is gone and whose place another has taken counts as
            changed. */
        template <typename Members>
        std::size_t countStayingAtTheStart(const Membership& membership, const Members& members) const
        {
            const auto appended = membership.appends - lastMembership.appends;
            const auto removed = membership.removals - lastMembership.removals;
            const auto depths = membership.removalDepths - lastMembership.removalDepths;

            if (membership.changes - lastMembership.changes != appended + removed || depths >= entries.size())
                return 0;

            const auto numStaying = entries.size() - static_cast<std::size_t>(depths);
            const auto& last = entries[numStaying - 1].member;
            const auto from = members(numStaying > 1 ? entries[numStaying - 2].member.uid : noUid);
            const auto first = std::ranges::begin(from);
            const auto isThere =
                first != std::ranges::end(from) && (*first).uid == last.uid && (*first).object == last.object;
            return isThere ? numStaying : 0;
        }

        /** Lets go of the kept members after the first `numStaying`, which may have left, and enters the owner's
            members after those as new ones: what came and went at the end is all that changed. */
        template <typename Members, typename SourcesOf>
        void replaceTheEnd(PayloadCache& cache, std::size_t numStaying, const Members& members, SourcesOf& sourcesOf)
        {
            for (auto entry = entries.begin() + static_cast<std::ptrdiff_t>(numStaying); entry != entries.end();
                 ++entry)
                leave(cache, *entry);

            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(numStaying), entries.end());

            for (const Member member : members(entries.back().member.uid))
            {
                entries.push_back(enter(cache, member, sourcesOf));
                ++cache.numberLookedAt;
            }
        }

        /** A member that has gone, or may have: its block is made again, and its revisions are no longer watched. */
        void leave(PayloadCache& cache, const Entry& entry)
        {
            markChanged(entry.member.uid);

            for (const auto* source : entry.sources)
                if (source != nullptr)
                    cache.forgetSource(*source, this);
        }

        /** Both are in the order of the uids: what stays is moved over, what is new is made afterwards. */
        template <typename Members, typename SourcesOf>
        void follow(PayloadCache& cache, const Members& members, SourcesOf& sourcesOf)
        {
            // Each kept one is compared with a member, or left.
            cache.numberLookedAt += entries.size();

            // A row grows at its end, as detection fills one: then those that stay need not move.
            if (isGrownAtTheEnd(members))
            {
                for (const Member member : members | std::views::drop(entries.size()))
                {
                    entries.push_back(enter(cache, member, sourcesOf));
                    ++cache.numberLookedAt;
                }

                return;
            }

            std::vector<Entry> followed;
            followed.reserve(entries.size() + 1);
            auto old = entries.begin();

            for (const Member member : members)
            {
                ++cache.numberLookedAt;

                for (; old != entries.end() && old->member.uid < member.uid; ++old)
                    leave(cache, *old);

                if (old != entries.end() && old->member.uid == member.uid && old->member.object == member.object)
                {
                    followed.push_back(std::move(*old++));
                    continue;
                }

                if (old != entries.end() && old->member.uid == member.uid)
                    leave(cache, *old++);

                followed.push_back(enter(cache, member, sourcesOf));
            }

            for (; old != entries.end(); ++old)
                leave(cache, *old);

            entries = std::move(followed);
        }

        std::vector<Entry> entries;
        std::vector<Uid> suspects, changedBlocks;
        std::vector<KeptBlock> blocks;
        Membership lastMembership;
        bool hasMembership = false, hasSources = false;
    };

    /** The kept list of a collection, known by its owner's address. Lists not asked for until forgetUnused() are
        forgotten with the objects. */
    List& getList(const void* owner)
    {
        auto& list = lists[owner];
        list.lastUsed = generation;
        return list.list;
    }

    /** Marks the members of lists whose revisions have been stamped since the last call, so that their next write
        looks at them. Call it before a document is written. */
    void takeStampedRevisions()
    {
        for (const auto* revision : journal->take())
            if (const auto* source = sources.find(revision))
                source->list->suspects.push_back(source->uid);
    }

    /** Forgets the objects that have not been asked for since the last call: those that are gone. */
    void forgetUnused();

    void clear()
    {
        kept.clear();
        lists.clear();
        sources.clear();
        journal->take();
        numUsed = 0;
    }

    /** Forgets everything when the stamp differs from the last one given: that of changes whose objects are unknown. */
    void clearUnless(Revision::Stamp unattributedChanges)
    {
        if (std::exchange(lastUnattributedChanges, unattributedChanges) != unattributedChanges)
            clear();
    }

    /** How many binary forms were made since the last call, for those who measure. */
    int takeNumberMade() { return std::exchange(numberMade, 0); }

    /** How many bytes the binary forms made since the last call hold, for those who measure. */
    std::size_t takeBytesMade() { return std::exchange(bytesMade, 0); }

    /** How many members of lists, kept or given, were looked at to follow their comings and goings since the last
        call, for those who measure. */
    std::size_t takeNumberLookedAt() { return std::exchange(numberLookedAt, 0); }

private:
    struct Kept
    {
        Signature signature {};
        PropertyArchive::Payload payload;
        std::uint64_t lastUsed = 0;
        bool isMade = false, isWritten = false;
    };

    struct KeptList
    {
        List list;
        std::uint64_t lastUsed = 0;
    };

    struct Source
    {
        List* list = nullptr;
        Uid uid = noUid;
    };

    /** The list and member that watch each revision, all in one block: a big song watches a few revisions of each of
        its tens of thousands of clips and transforms. Open addressing: a revision is looked for from its hash on, and
        those after one that goes are moved back into its place, so that none is left out of the way to another. */
    class Watches final
    {
    public:
        void set(const Revision* revision, const Source& source);

        /** Null for a revision that is not watched. */
        const Source* find(const Revision* revision) const;

        /** Only where that list watches it. */
        void erase(const Revision* revision, const List* list);

        /** Forgets the revisions of lists that the predicate (list) picks. */
        template <typename Predicate>
        void eraseWatchesOf(Predicate&& isGone)
        {
            auto old = std::exchange(slots, std::vector<Slot>(slots.size()));
            count = 0;

            for (const auto& slot : old)
                if (slot.revision != nullptr && !isGone(slot.source.list))
                    place(slot);
        }

        void clear()
        {
            slots = {};
            count = 0;
        }

    private:
        struct Slot
        {
            const Revision* revision = nullptr;
            Source source;
        };

        std::size_t homeOf(const Revision* revision) const;
        std::size_t next(std::size_t index) const { return (index + 1) & (slots.size() - 1); }

        /** Where the revision is, or the free slot where it would go. */
        std::size_t slotOf(const Revision* revision) const;

        /** A revision not held yet, with room for it. */
        void place(const Slot& slot)
        {
            slots[slotOf(slot.revision)] = slot;
            ++count;
        }

        std::vector<Slot> slots;
        std::size_t count = 0;
    };

    void watchSource(const Revision& revision, List* list, Uid uid)
    {
        // Only the document's own objects are given to a cache, and only the message thread stamps them.
        const_cast<Revision&>(revision).noteStampsIn(journal);
        sources.set(&revision, { list, uid });
    }

    void forgetSource(const Revision& revision, const List* list) { sources.erase(&revision, list); }

    std::unordered_map<const void*, Kept> kept;
    std::unordered_map<const void*, KeptList> lists;
    Watches sources;
    std::shared_ptr<Revision::Journal> journal = std::make_shared<Revision::Journal>();

    /** Counts the calls of forgetUnused(); those asked for since the last one are of this one. */
    std::uint64_t generation = 1;
    std::size_t numUsed = 0;
    Revision::Stamp lastUnattributedChanges = 0;
    int numberMade = 0;
    std::size_t bytesMade = 0;
    std::size_t numberLookedAt = 0;
};

} // namespace Orvanta::Core::Sequencer
