/*
 * Puts the magic in front of a serialised state tree and takes it off again. Each reader checks
 * the magic first and hands the rest to the checked-tree functions, which also require the root
 * type.
 */
#include "plugin/presets/StateBlock.h"

#include "core/parameters/CheckedTree.h"
#include "core/parameters/StateIds.h"

namespace Orvanta::Plugin::StateBlock
{
bool hasMagic(const void* data, std::size_t size)
{
    // Data shorter than the magic fails here too, so the callers' subtraction of its size cannot
    // wrap below zero: 16 matching bytes leave 0 for the tree.
    return data != nullptr && std::string_view(static_cast<const char*>(data), size).starts_with(magic);
}

juce::ValueTree read(const void* data, std::size_t size)
{
    if (!hasMagic(data, size))
        return {};

    return Core::Parameters::readCheckedTree(static_cast<const char*>(data) + magic.size(), size - magic.size(),
                                             StateIds::root);
}

juce::ValueTree readWithoutLongTexts(const void* data, std::size_t size)
{
    if (!hasMagic(data, size))
        return {};

    return Core::Parameters::readCheckedTreeWithoutLongTexts(static_cast<const char*>(data) + magic.size(),
                                                             size - magic.size(), StateIds::root);
}

bool isReadable(const void* data, std::size_t size)
{
    return hasMagic(data, size)
           && Core::Parameters::holdsCheckedTree(static_cast<const char*>(data) + magic.size(), size - magic.size(),
                                                 StateIds::root);
}

juce::MemoryBlock write(const juce::ValueTree& state)
{
    juce::MemoryOutputStream stream;
    // The magic must come first and without a length, as the readers skip exactly its size.
    stream.write(magic.data(), magic.size());
    state.writeToStream(stream);
    return stream.getMemoryBlock();
}
} // namespace Orvanta::Plugin::StateBlock
