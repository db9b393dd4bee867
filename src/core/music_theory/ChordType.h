#pragma once

#include "core/music_theory/Handles.h"

#include <juce_core/juce_core.h>

namespace Orvanta::Core::MusicTheory
{
/** A chord quality apart from any root: "min7" with its formula 1 b3 5 b7. Most come from ChordTypeData; pitches that
    none of those fits get an ad-hoc type. Immutable; any thread. */
class ChordType final
{
public:
    static constexpr int adHocIndex = 999;

    /** The name of the type of pitches that nothing else names. */
    static constexpr auto undeterminedName = "?";

    struct Definition
    {
        int index = adHocIndex;
        juce::Uuid uuid = juce::Uuid::null();
        juce::String name {};
        juce::StringArray formula {};

        /** Positions in the formula of the degrees that a player may leave out. */
        std::vector<int> optionalPositions {};

        bool isMinor = false;
        juce::String superscript {};
    };

    /** A type of the table. */
    explicit ChordType(Definition definitionToUse);

    /** An ad-hoc type, whose formula is read off the pitches. */
    ChordType(const juce::String& name, const std::vector<int>& pitches, int rootPitchClass);

    const juce::String& getName() const { return definition.name; }

    /** The name as it follows the root in a chord's name, with "min" shortened to "m". */
    const juce::String& getShortName() const { return shortName; }

    /** The notation suffix: "M7", "o", "+". */
    const juce::String& getSuperscript() const { return definition.superscript; }

    /** The position in the table, or adHocIndex. */
    int getIndex() const { return definition.index; }

    /** Null for an ad-hoc type. */
    const juce::Uuid& getUuid() const { return definition.uuid; }

    bool isUndetermined() const { return definition.name == undeterminedName; }
    bool isMinor() const { return definition.isMinor; }

    /** The degree names, root first. */
    const juce::StringArray& getFormula() const { return definition.formula; }
    bool hasDegree(juce::StringRef degree) const { return definition.formula.contains(degree); }

    /** The semitones above the root of each entry of the formula. */
    const std::vector<int>& getIntervals() const { return intervals; }
    bool containsInterval(int semitones) const;

    /** Every list of intervals under which the type is recognised: with optional degrees left out and with compound
        degrees brought into the first octave. Empty for an ad-hoc type. */
    const std::vector<std::vector<int>>& getVariants() const { return variants; }

    /** How many of a third and a perfect fifth the formula lacks. */
    int countMissingTones() const { return numMissingTones; }

    /** How complex the chord sounds: 0 for a plain triad, 1 more for each extension and 3 for each alteration. */
    int getTensionScore() const;

private:
    const Definition definition;
    const juce::String shortName;
    const std::vector<int> intervals;
    const std::vector<std::vector<int>> variants;
    const int numMissingTones;
};
} // namespace Orvanta::Core::MusicTheory
