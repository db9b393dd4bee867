/*
 * Packs the main track's state and the chosen scale into one message, and unpacks such a message
 * again. createMessage and read must agree on the order of the parts, since nothing in the message
 * labels them: the type, then the transforms, clips and track as texts, then an optional scale.
 * Transforms that are global are kept out both as entries and as references from the clips.
 */
#include "sync/FullState.h"

#include "core/music_theory/Scale.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "state/browse/Browse.h"

namespace Orvanta::Sync
{
using namespace Core::Sequencer;

namespace
{
constexpr auto attachedTransformsKey = "attachedTransforms";
constexpr size_t uuidSize = 16;
constexpr size_t typeSize = sizeof(std::int32_t);

void appendType(juce::MemoryOutputStream& out, MessageType type)
{
    // writeInt puts out four bytes, the same number that typeSize makes read() skip.
    out.writeInt(static_cast<int>(type));
}

void appendText(juce::MemoryOutputStream& out, const SerializedData& data)
{
    const auto text = PropertyArchive::toJson(data);
    out.write(text.data(), text.size());
    // JSON escapes control characters inside strings, so a zero byte can only mean the end of the
    // text.
    out.writeByte(0);
}

/** The non-global transforms of the clips, in ascending order of uid. */
std::set<Uid> collectOwnTransforms(const Arrangement& arrangement, const std::vector<Uid>& clipUids)
{
    // A set, so that a transform attached to several clips is sent once.
    std::set<Uid> found;

    for (const auto clipUid : clipUids)
        if (const auto* sequence = arrangement.getNoteSequence(clipUid))
            for (const auto uid : sequence->getAttachedTransformUids())
                if (const auto transform = arrangement.getProject().getTransform(uid).lock())
                    if (!transform->isGlobal())
                        found.insert(uid);

    return found;
}

/** A follower attaches its own global transforms. A uid that names no transform is dropped too: sent on, it would name
    nothing there either. */
SerializedData withoutGlobalTransforms(const SerializedData& clips, const Project& project)
{
    return PropertyArchive::transform(clips,
                                      [&project](SerializedData& map)
                                      {
                                          const auto* uids = map.tryGet<std::vector<Uid>>(attachedTransformsKey);

                                          // Maps that hold no such list pass through unchanged.
                                          if (uids == nullptr)
                                              return;

                                          // The list found is const and belongs to the map, so a
                                          // copy is filtered and then put in its place.
                                          auto kept = *uids;
                                          std::erase_if(kept,
                                                        [&project](Uid uid)
                                                        {
                                                            const auto transform = project.getTransform(uid).lock();
                                                            return transform == nullptr || transform->isGlobal();
                                                        });
                                          map.set(attachedTransformsKey, std::move(kept));
                                      });
}

/** Reads up to the next zero byte; nothing when there is none or the text is no property map. */
std::optional<SerializedData> readText(const juce::MemoryBlock& message, size_t& position)
{
    const auto* bytes = static_cast<const char*>(message.getData());
    const auto* end = bytes + message.getSize();
    const auto* start = bytes + position;
    const auto* terminator = std::find(start, end, '\0');

    if (terminator == end)
        return std::nullopt;

    // Moves past the terminator, ready for the next text, even if this one fails to parse. From
    // position 4 with the zero at 10, the text is bytes 4 to 9 and the next one starts at 11.
    // Without a terminator the position stays where it was.
    position = static_cast<size_t>(terminator - bytes) + 1;
    return PropertyArchive::fromJson(std::string(start, terminator));
}
} // namespace

juce::MemoryBlock FullState::createMessage(const Arrangement* mainArrangement, const State::Browse& browse)
{
    juce::MemoryOutputStream out;
    appendType(out, MessageType::fullState);

    const auto track = mainArrangement != nullptr ? mainArrangement->getMasterTrack() : nullptr;

    // read() finds no text in a message that holds only the type, and returns nothing for it.
    if (track == nullptr)
        return out.getMemoryBlock();

    const auto& project = mainArrangement->getProject();
    // The same uids select both the transforms and the clips, so the two texts describe the same
    // clips.
    const auto clipUids = track->getClipUidsSortedByStart();

    SerializedData transforms;
    project.serializeTransforms(transforms, collectOwnTransforms(*mainArrangement, clipUids));

    SerializedData clips;
    mainArrangement->serializeClips(clips, clipUids);

    // The order in which read() takes them apart; the two have to change together.
    appendText(out, transforms);
    appendText(out, withoutGlobalTransforms(clips, project));
    appendText(out, track->serialize());

    // No flag says whether a scale follows. The reader tells by the bytes that are left, so
    // anything added after the track would be taken for a scale.
    if (const auto scale = browse.getSelectedScale())
    {
        const auto id = scale->getId();
        out.write(id.root.getRawData(), uuidSize);
        out.write(id.scaleType.getRawData(), uuidSize);
    }

    return out.getMemoryBlock();
}

std::optional<FullState> FullState::read(const juce::MemoryBlock& message)
{
    size_t position = typeSize;
    auto transforms = readText(message, position);
    auto clips = readText(message, position);
    auto track = readText(message, position);

    // All three are needed; a single text that is missing or unreadable discards the whole
    // message.
    if (!transforms || !clips || !track)
        return std::nullopt;

    FullState state { .transforms = std::move(*transforms), .clips = std::move(*clips), .track = std::move(*track) };

    // The scale takes 32 bytes. With the texts ending at position 200, the message must have at
    // least 232; with fewer, the state is still returned, but without a scale.
    if (message.getSize() >= position + 2 * uuidSize)
    {
        const auto* bytes = static_cast<const juce::uint8*>(message.getData()) + position;
        state.scale = Core::MusicTheory::ScaleId(juce::Uuid(bytes), juce::Uuid(bytes + uuidSize));
    }

    return state;
}
} // namespace Orvanta::Sync
