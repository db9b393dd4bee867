/*
 * Keeps the groups twice: a list of names that holds the order shown, and a map that finds the
 * sets. Names enter both through addName(), and sorting touches the list alone.
 */
#include "core/data/chord_sets/ChordSetGroups.h"

#include <algorithm>

namespace Orvanta::Core::Data
{
const ChordSetPtrs& ChordSetGroups::getSets(const juce::String& name) const
{
    // Static because a reference to it is returned.
    static const ChordSetPtrs none;
    const auto found = setsByName.find(name);
    return found != setsByName.end() ? found->second : none;
}

ChordSetPtrs ChordSetGroups::getAllSets() const
{
    ChordSetPtrs all;

    for (const auto& name : names)
        std::ranges::copy(getSets(name), std::back_inserter(all));

    return all;
}

void ChordSetGroups::addName(const juce::String& name)
{
    if (setsByName.try_emplace(name).second)
        names.add(name);
}

void ChordSetGroups::add(const juce::String& name, ChordSetPtr set)
{
    addName(name);
    setsByName[name].push_back(std::move(set));
}

void ChordSetGroups::sortNames()
{
    names.sort(false);
}

void ChordSetGroups::sortNamesIgnoringCase()
{
    // Stable, so names that differ only in case keep their order.
    std::ranges::stable_sort(names, {}, &juce::String::toLowerCase);
}
} // namespace Orvanta::Core::Data
