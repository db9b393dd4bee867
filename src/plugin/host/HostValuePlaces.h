#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace Orvanta::Plugin
{
/** Where a saved state holds the values of the host parameters, so that a save can write the values the host has set
    since into a copy of the state as it was handed over, instead of reading the whole tree and writing it again: a big
    song's text would pass through a `juce::String` both ways.

    Each value is a number in a child of the root, as `ParameterManager::storeHostValuesIn` writes it: a copy with the
    values written at their places is the block that storing them into the tree and writing it would give. Any thread.
*/
class HostValuePlaces final
{
public:
    /** Nothing unless the block is the magic and a whole tree whose root has a child for each id, in the order given,
        whose first such child holds its value as a number of eight bytes. */
    static std::optional<HostValuePlaces> find(const juce::MemoryBlock& block, const std::vector<juce::String>& ids);

    /** A copy of the block with the values at their places, one for each id it was found with. */
    juce::MemoryBlock writeInto(const juce::MemoryBlock& block, const std::vector<float>& values) const;

private:
    /** Where each value's eight bytes begin. */
    std::vector<std::size_t> offsets;
};
} // namespace Orvanta::Plugin
