#pragma once

#include "core/data/expressions/ExpressionSets.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"

namespace Orvanta::Core::Sequencer
{
namespace Expression
{
inline constexpr int normalSpeed = 2;

/** "x0.5" to "x2", by the index that "resolution" holds. */
juce::StringArray getSpeedNames();

/** How many times as fast as written a pattern plays; 1 for an unknown index. */
double getSpeedFactor(int speedIndex);
} // namespace Expression

/** A motion that plays a pattern of the project's library at a chosen speed. Message thread only. */
class LibraryMotion : public MotionTransform
{
public:
    struct Keys : MotionTransform::Keys
    {
        static constexpr auto resolution = "resolution";
    };

    /** The pattern may be null, as when it is about to be restored. */
    LibraryMotion(Uid uid, Project& project, UndoManager& undoManager, bool serialize, const juce::Uuid& pattern);

    juce::Uuid getPatternId() const;

    /** What is played: the first set of its list when the id is unknown, and null when that list is empty. */
    virtual Data::ExpressionSetPtr getPattern() const = 0;

    juce::String getPatternName() const override;

protected:
    /** Shown in place of the names of a pattern that is not there. */
    static constexpr auto missingName = "ERROR";

    /** An empty library when the project has none. */
    const Data::ExpressionSets& getLibrary() const;

    double getSpeedFactor() const;

    /** Declares "pattern" and "resolution". */
    void createPatternParameters(const juce::String& patternLabel, const Parameters::IdChoices& patterns);

    /** Null unless there are notes and they all belong to one chord. */
    static const Chord* findCommonChord(const TransformedNotes& notes);
};
} // namespace Orvanta::Core::Sequencer
