/*
 * Takes the song's text out of a saved plugin state, rewrites it with its lists in a chosen order,
 * and puts it back, so that tests can load the same song in another layout. The state is decoded
 * to a tree and encoded again around the text, while the song inside goes through the property
 * archive.
 */
#include "support/StoredSongs.h"

#include "core/parameters/StateIds.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/base/UidOwner.h"
#include "plugin/presets/StateBlock.h"

#include <algorithm>

namespace Orvanta::Testing::StoredSongs
{
using namespace Core::Sequencer;
namespace Keys = StateIds::Host;

namespace
{
constexpr auto transformsKey = "transforms";
constexpr auto arrangementsKey = "arrangements";
} // namespace

juce::String projectTextOf(const juce::MemoryBlock& state)
{
    // A state without the sequencer child gives an empty text, because an invalid ValueTree
    // answers with a void property.
    return Plugin::StateBlock::read(state.getData(), state.getSize())
        .getChildWithName(Keys::sequencer)[Keys::project]
        .toString();
}

juce::MemoryBlock withProjectText(const juce::MemoryBlock& state, const juce::String& text)
{
    const auto tree = Plugin::StateBlock::read(state.getData(), state.getSize());
    // A ValueTree is a handle to shared data, so setting the property on the child changes `tree`
    // itself, which is then written. The child must exist, as an invalid tree cannot take a
    // property.
    tree.getChildWithName(Keys::sequencer).setProperty(Keys::project, text, nullptr);
    return Plugin::StateBlock::write(tree);
}

juce::String writtenWith(const SerializedData& song, const std::vector<std::string>& listKeys,
                         const std::function<void(std::vector<SerializedData>&)>& ordered)
{
    // The lists are erased from this copy as they are collected, so that each is written once,
    // from `lists`, and not again among the plain values. A list whose key is not in `listKeys`
    // stays in the copy.
    auto plain = song;
    std::vector<std::pair<std::string, PropertyArchive::Payload::ListOfMaps>> lists;

    for (const auto& key : listKeys)
    {
        auto maps = song.getChildren(key);

        // Only the transforms are handed to `ordered`; the maps of any other list keep the order
        // they have in the song.
        if (key == transformsKey)
            ordered(maps);

        auto& list = lists.emplace_back(key, PropertyArchive::Payload::ListOfMaps {}).second;

        for (const auto& map : maps)
            list.add(PropertyArchive::Payload::of(map));

        plain.erase(key);
    }

    return PropertyArchive::toBase64(PropertyArchive::Payload::ofMapWithLists(plain, lists).toBinary());
}

void sortByUid(std::vector<SerializedData>& transforms)
{
    std::ranges::sort(transforms, {}, [](const SerializedData& map) { return map.get<Uid>(SerializedKeys::uid); });
}

juce::MemoryBlock withTransformsByUid(const juce::MemoryBlock& state)
{
    const auto song = PropertyArchive::fromText(projectTextOf(state));
    return withProjectText(state, writtenWith(song, { transformsKey, arrangementsKey }, sortByUid));
}
} // namespace Orvanta::Testing::StoredSongs
