#pragma once

#include "core/data/chord_sets/ChordSet.h"

#include <map>

namespace Orvanta::Core::Data
{
/** Chord sets filed under names: the genres, moods or sub-folders of one category of the browser. A plain value. */
class ChordSetGroups final
{
public:
    /** In the order in which they were first added, until sorted. */
    const juce::StringArray& getNames() const { return names; }

    /** Empty for an unknown name. */
    const ChordSetPtrs& getSets(const juce::String& name) const;

    /** The sets of every group, in the order of the names. */
    ChordSetPtrs getAllSets() const;

    /** Lists a group even if it gets no sets. */
    void addName(const juce::String& name);

    void add(const juce::String& name, ChordSetPtr set);

    void sortNames();
    void sortNamesIgnoringCase();

private:
    juce::StringArray names;
    std::map<juce::String, ChordSetPtrs> setsByName;
};
} // namespace Orvanta::Core::Data
