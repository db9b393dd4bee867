#pragma once

#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/base/SequencerAction.h"
#include "core/sequencer/base/UidOwner.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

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

    /** The order in which the document writes its transforms, kept while the document's own revision and their number
        stay as they were. */
    struct Order
    {
        Revision::Stamp revision = 0;
        std::size_t size = 0;
        std::vector<Uid> uids;
    };

    Order transformOrder;

    /** Forgets the objects that have not been asked for since the last call: those that are gone. */
    void forgetUnused();

    void clear()
    {
        kept.clear();
        numUsed = 0;
        transformOrder = {};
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

private:
    struct Kept
    {
        Signature signature {};
        PropertyArchive::Payload payload;
        std::uint64_t lastUsed = 0;
        bool isMade = false, isWritten = false;
    };

    std::unordered_map<const void*, Kept> kept;

    /** Counts the calls of forgetUnused(); those asked for since the last one are of this one. */
    std::uint64_t generation = 1;
    std::size_t numUsed = 0;
    Revision::Stamp lastUnattributedChanges = 0;
    int numberMade = 0;
    std::size_t bytesMade = 0;
};

} // namespace Orvanta::Core::Sequencer
