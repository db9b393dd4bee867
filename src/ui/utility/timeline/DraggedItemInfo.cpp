#include "ui/utility/timeline/DraggedItemInfo.h"

#include "core/sequencer/arrangement/Arrangement.h"

namespace Orvanta::UI::Utility
{
namespace
{
using Core::Sequencer::Uid;

const juce::Identifier itemInfoType { "DraggedItemInfo" };
const juce::Identifier itemInfoProperty { "DraggedItemInfoData" };
const juce::Identifier trackInfoType { "DraggedTrackInfo" };
const juce::Identifier trackInfoProperty { "DraggedTrackInfoData" };

/** The unsigned uids are widened without sign, so that none reads back negative. */
juce::var uidVar(Uid uid)
{
    return static_cast<juce::int64>(uid);
}

Uid uidOf(const juce::var& value)
{
    return static_cast<Uid>(static_cast<juce::int64>(value));
}

juce::var streamed(const juce::Identifier& type, const juce::Identifier& property, const juce::Array<juce::var>& data)
{
    juce::ValueTree tree(type);
    tree.setProperty(property, data, nullptr);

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

/** The property's array, or none when the tree is of another type or malformed at the top. */
const juce::Array<juce::var>* readData(const juce::ValueTree& tree, const juce::Identifier& type,
                                       const juce::Identifier& property, juce::var& holder)
{
    if (!tree.isValid() || tree.getType() != type)
        return nullptr;

    holder = tree.getProperty(property);
    return holder.getArray();
}

/** The empty info for anything malformed. */
DraggedItemInfo decodeItemInfo(const juce::ValueTree& tree)
{
    juce::var holder;
    const auto* data = readData(tree, itemInfoType, itemInfoProperty, holder);

    if (data == nullptr || data->isEmpty() || !(*data)[0].isArray())
        return {};

    DraggedItemInfo info;

    for (const auto& entry : *(*data)[0].getArray())
    {
        const auto* ids = entry.getArray();

        if (ids == nullptr || ids->size() < 3)
            return {};

        info.entries.push_back({ uidOf((*ids)[0]), uidOf((*ids)[1]), uidOf((*ids)[2]) });
    }

    info.isTrackDrag = static_cast<bool>((*data)[1]);
    info.mouseOffsetX = static_cast<float>(static_cast<double>((*data)[2]));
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
        last.isItemInfo = tree.isValid() && tree.getType() == itemInfoType;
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
    juce::Array<juce::var> list;

    for (const auto& entry : entries)
        list.add(juce::Array<juce::var> { uidVar(entry.arrangementId), uidVar(entry.trackId), uidVar(entry.clipId) });

    return streamed(itemInfoType, itemInfoProperty,
                    { juce::var(list), juce::var(isTrackDrag), juce::var(static_cast<double>(mouseOffsetX)) });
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
    juce::Array<juce::var> list;

    for (const auto& entry : entries)
        list.add(juce::Array<juce::var> { uidVar(entry.arrangementId), uidVar(entry.trackId) });

    return streamed(trackInfoType, trackInfoProperty,
                    { juce::var(list), juce::var(static_cast<double>(mouseOffsetY)) });
}

bool DraggedTrackInfo::isDraggedTrackInfo(const juce::var& description)
{
    const auto tree = readTree(description);
    return tree.isValid() && tree.getType() == trackInfoType;
}

DraggedTrackInfo DraggedTrackInfo::fromVar(const juce::var& description)
{
    juce::var holder;
    const auto* data = readData(readTree(description), trackInfoType, trackInfoProperty, holder);

    if (data == nullptr || data->isEmpty() || !(*data)[0].isArray())
        return {};

    DraggedTrackInfo info;

    for (const auto& entry : *(*data)[0].getArray())
    {
        const auto* ids = entry.getArray();

        if (ids == nullptr || ids->size() < 2)
            return {};

        info.entries.push_back({ uidOf((*ids)[0]), uidOf((*ids)[1]) });
    }

    info.mouseOffsetY = static_cast<float>(static_cast<double>((*data)[1]));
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
