#pragma once

#include "core/music_theory/Handles.h"

#include <juce_core/juce_core.h>

namespace Orvanta::Core::MusicTheory
{
/** A kind of scale apart from any root: "Dorian mode" with its formula and its place in a family of modes.
    Immutable; any thread. */
class ScaleType final
{
public:
    struct Definition
    {
        int index = 0;
        juce::Uuid uuid = juce::Uuid::null();
        juce::String name {};
        juce::StringArray formula {};
        int priority = 0;
        juce::StringArray altNames {};
        juce::StringArray styles {};
        juce::String parentScale {};
        int degree = 1;
        juce::String modDisplayName {};
    };

    explicit ScaleType(Definition definitionToUse);

    /** The position in the table. */
    int getIndex() const { return definition.index; }

    const juce::Uuid& getUuid() const { return definition.uuid; }
    const juce::String& getName() const { return definition.name; }
    const juce::StringArray& getAltNames() const { return definition.altNames; }

    /** Words for its mood and use: "Jazzy", "World Music". */
    const juce::StringArray& getStyles() const { return definition.styles; }

    /** Higher for a more common scale. */
    int getPriority() const { return definition.priority; }

    /** The degree names, with the semitones above the root and the Roman numeral of each. */
    const juce::StringArray& getFormula() const { return definition.formula; }
    const std::vector<int>& getIntervals() const { return intervals; }
    const juce::StringArray& getRomanNumerals() const { return romanNumerals; }

    /** Whether the first third of the formula is "b3". */
    bool isMinor() const;

    /** The key of the family, in lower case: "harmonic minor". */
    const juce::String& getParentScale() const { return definition.parentScale; }

    /** The family as it is shown: "Harmonic minor". */
    const juce::String& getParentScaleName() const { return parentScaleName; }

    /** Which mode of its family this is; 1 is the parent scale itself. */
    int getDegree() const { return definition.degree; }

    /** The family and the degree: "Major  2nd". */
    const juce::String& getModeLabel() const { return modeLabel; }

    /** The short name of the mode in lower case, which may hold a line break. */
    const juce::String& getModDisplayName() const { return definition.modDisplayName; }

    /** Whether it is a mode of the major, harmonic major, harmonic minor or melodic minor scale. */
    bool isInModalFamily() const;

private:
    const Definition definition;
    const std::vector<int> intervals;
    const juce::StringArray romanNumerals;
    const juce::String parentScaleName;
    const juce::String modeLabel;
};
} // namespace Orvanta::Core::MusicTheory
