#include "ui/utility/timeline/DraggedItemInfo.h"

#include "core/sequencer/arrangement/Arrangement.h"

#include <array>
#include <tuple>

namespace Orvanta::UI::Utility
{
namespace
{
using Core::Sequencer::Uid;

/** What names one kind of description: the type of its tree and the property that holds its data. */
struct DescriptionKind
{
    juce::Identifier type;
    juce::Identifier property;
};

const DescriptionKind itemInfoKind { "DraggedItemInfo", "DraggedItemInfoData" };
const DescriptionKind trackInfoKind { "DraggedTrackInfo", "DraggedTrackInfoData" };

/** The unsigned uids are widened without sign, so that none reads back negative. */
juce::var uidVar(Uid uid)
{
    return static_cast<juce::int64>(uid);
}

Uid uidOf(const juce::var& value)
{
    return static_cast<Uid>(static_cast<juce::int64>(value));
}

/** The uids that an entry of each kind of drag is written as, in their order. */
std::array<Uid, 3> uidsOf(const DraggedClipRef& ref)
{
    return { ref.arrangementId, ref.trackId, ref.clipId };
}

std::array<Uid, 2> uidsOf(const DraggedTrackRef& ref)
{
    return { ref.arrangementId, ref.trackId };
}

template <typename Ref>
constexpr int uidCount = static_cast<int>(std::tuple_size_v<decltype(uidsOf(Ref {}))>);

/** The data is the list of entries, each an array of uids, followed by the values of the kind of drag. */
template <typename Ref>
juce::var encode(const DescriptionKind& kind, const std::vector<Ref>& entries, juce::Array<juce::var> values)
{
    juce::Array<juce::var> list;

    for (const auto& entry : entries)
    {
        juce::Array<juce::var> ids;

        for (const auto uid : uidsOf(entry))
            ids.add(uidVar(uid));

        list.add(ids);
    }

    values.insert(0, list);

    juce::ValueTree tree(kind.type);
    tree.setProperty(kind.property, values, nullptr);

    juce::MemoryBlock bytes;
    juce::MemoryOutputStream stream(bytes, false);
    tree.writeToStream(stream);
    stream.flush();
    return bytes;
}

juce::ValueTree readTree(const juce::var& description)
{
    const auto* bytes = description.getBinaryData();

    if (bytes == nullptr)
        return {};

    return juce::ValueTree::readFromData(bytes->getData(), bytes->getSize());
}

template <typename Ref>
struct Decoded
{
    std::vector<Ref> entries;
    juce::Array<juce::var> data;

    /** The value at `index` after the entries; a missing one reads as void, which converts to false and zero. */
    juce::var value(int index) const { return data[index + 1]; }
};

/** The entries and values of a description of this kind; none for another kind or anything malformed. An entry may
    hold more uids than its kind reads: the extra ones are ignored. */
template <typename Ref>
std::optional<Decoded<Ref>> decode(const juce::ValueTree& tree, const DescriptionKind& kind)
{
    if (!tree.isValid() || tree.getType() != kind.type)
        return {};

    const auto* data = tree.getProperty(kind.property).getArray();

    if (data == nullptr || data->isEmpty() || !data->getReference(0).isArray())
        return {};

    Decoded<Ref> decoded { {}, *data };

    for (const auto& entry : *data->getReference(0).getArray())
    {
        const auto* ids = entry.getArray();

        if (ids == nullptr || ids->size() < uidCount<Ref>)
            return {};

        std::array<Uid, uidCount<Ref>> uids {};

        for (int i = 0; i < uidCount<Ref>; ++i)
            uids[static_cast<size_t>(i)] = uidOf(ids->getReference(i));

        decoded.entries.push_back(std::apply([](auto... each) { return Ref { each... }; }, uids));
    }

    return decoded;
}

/** The empty info for anything malformed. */
DraggedItemInfo decodeItemInfo(const juce::ValueTree& tree)
{
    const auto decoded = decode<DraggedClipRef>(tree, itemInfoKind);

    if (!decoded)
        return {};

    DraggedItemInfo info;
    info.entries = decoded->entries;
    info.isTrackDrag = static_cast<bool>(decoded->value(0));
    info.mouseOffsetX = static_cast<float>(static_cast<double>(decoded->value(1)));
    return info;
}

/** The description of a clip drag that was read last, and what it said. Every target under the pointer reads the
    description at every step of the drag, and a drag of a long song's chords lists thousands of them. */
struct LastItemDescription
{
    std::vector<char> bytes;
    bool isItemInfo = false;
    DraggedItemInfo info;
};

const LastItemDescription* readItemDescription(const juce::var& description)
{
    const auto* bytes = description.getBinaryData();

    if (bytes == nullptr)
        return nullptr;

    thread_local LastItemDescription last;
    const auto* data = static_cast<const char*>(bytes->getData());

    if (!std::equal(last.bytes.begin(), last.bytes.end(), data, data + bytes->getSize()))
    {
        const auto tree = juce::ValueTree::readFromData(data, bytes->getSize());
        last.bytes.assign(data, data + bytes->getSize());
        last.isItemInfo = tree.isValid() && tree.getType() == itemInfoKind.type;
        last.info = decodeItemInfo(tree);
    }

    return &last;
}

juce::DragAndDropContainer* findContainer(juce::Component& source)
{
    return juce::DragAndDropContainer::findParentDragContainerFor(&source);
}
} // namespace

DraggedItemInfo::DraggedItemInfo(const ClipPtr& clipUnderMouse, const std::set<ClipPtr>& selectedClips,
                                 float mouseOffset, bool trackDrag)
    : mouseOffsetX(mouseOffset), isTrackDrag(trackDrag)
{
    if (clipUnderMouse == nullptr)
        return;

    const auto refOf = [](const Core::Sequencer::Clip& clip)
    {
        auto& arrangement = clip.getArrangement();
        return DraggedClipRef { arrangement.getUid(), arrangement.getTrackUidOfClip(clip.getUid()), clip.getUid() };
    };

    entries.push_back(refOf(*clipUnderMouse));

    for (const auto& clip : selectedClips)
    {
        if (clip == nullptr)
            continue;

        const auto ref = refOf(*clip);

        if (ref.clipId != entries.front().clipId || ref.arrangementId != entries.front().arrangementId)
            entries.push_back(ref);
    }
}

juce::var DraggedItemInfo::toVar() const
{
    return encode(itemInfoKind, entries, { juce::var(isTrackDrag), juce::var(static_cast<double>(mouseOffsetX)) });
}

bool DraggedItemInfo::isDraggedItemInfo(const juce::var& description)
{
    const auto* read = readItemDescription(description);
    return read != nullptr && read->isItemInfo;
}

DraggedItemInfo DraggedItemInfo::fromVar(const juce::var& description)
{
    const auto* read = readItemDescription(description);
    return read != nullptr ? read->info : DraggedItemInfo {};
}

void DraggedItemInfo::startClipDrag(const ClipPtr& clipUnderMouse, const std::set<ClipPtr>& selectedClips,
                                    juce::Component& source, std::optional<juce::Point<int>> imageOffset,
                                    const juce::ScaledImage& dragImage, bool trackDrag,
                                    std::optional<float> mouseOffset)
{
    auto* container = findContainer(source);

    if (container == nullptr)
        return;

    const auto offset = imageOffset.value_or(juce::Point<int>());
    const DraggedItemInfo info(clipUnderMouse, selectedClips, mouseOffset.value_or(static_cast<float>(offset.x)),
                               trackDrag);
    container->startDragging(info.toVar(), &source, dragImage, false, imageOffset ? &*imageOffset : nullptr);
}

juce::var DraggedTrackInfo::toVar() const
{
    return encode(trackInfoKind, entries, { juce::var(static_cast<double>(mouseOffsetY)) });
}

bool DraggedTrackInfo::isDraggedTrackInfo(const juce::var& description)
{
    const auto tree = readTree(description);
    return tree.isValid() && tree.getType() == trackInfoKind.type;
}

DraggedTrackInfo DraggedTrackInfo::fromVar(const juce::var& description)
{
    const auto decoded = decode<DraggedTrackRef>(readTree(description), trackInfoKind);

    if (!decoded)
        return {};

    DraggedTrackInfo info;
    info.entries = decoded->entries;
    info.mouseOffsetY = static_cast<float>(static_cast<double>(decoded->value(0)));
    return info;
}

void DraggedTrackInfo::startTrackDrag(const TrackPtr& track, const std::vector<TrackPtr>& selectedTracks,
                                      juce::Component* source, std::optional<juce::Point<int>> imageOffset,
                                      const juce::ScaledImage& dragImage)
{
    if (track == nullptr || source == nullptr || track->isMaster())
        return;

    auto* container = findContainer(*source);

    if (container == nullptr)
        return;

    DraggedTrackInfo info;
    info.mouseOffsetY = static_cast<float>(imageOffset.value_or(juce::Point<int>()).y);

    const auto refOf = [](const Core::Sequencer::Track& each) {
        return DraggedTrackRef { each.getArrangement().getUid(), each.getUid() };
    };

    info.entries.push_back(refOf(*track));

    for (const auto& selected : selectedTracks)
        if (selected != nullptr && !selected->isMaster() && refOf(*selected) != info.entries.front())
            info.entries.push_back(refOf(*selected));

    container->startDragging(info.toVar(), source, dragImage, true, imageOffset ? &*imageOffset : nullptr);
}
} // namespace Orvanta::UI::Utility
