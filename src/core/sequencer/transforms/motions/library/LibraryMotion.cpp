#include "core/sequencer/transforms/motions/library/LibraryMotion.h"

#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/arrangement/Project.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer
{
namespace
{
struct Speed
{
    const char* name;
    double factor;
};

// The stored index is a position in this table, so its order must stay, and normalSpeed must point
// at x1.
constexpr std::array speeds { Speed { "x0.5", 0.5 }, Speed { "x0.75", 0.75 }, Speed { "x1", 1.0 },
                              Speed { "x1.5", 1.5 }, Speed { "x2", 2.0 } };
} // namespace

juce::StringArray Expression::getSpeedNames()
{
    juce::StringArray names;

    for (const auto& speed : speeds)
        names.add(speed.name);

    return names;
}

double Expression::getSpeedFactor(int speedIndex)
{
    // Index 3 gives 1.5, while -1 or 7 gives 1.0.
    const auto index = juce::isPositiveAndBelow(speedIndex, speeds.size()) ? speedIndex : normalSpeed;
    return speeds[static_cast<size_t>(index)].factor;
}

LibraryMotion::LibraryMotion(Uid uidToUse, Project& owner, UndoManager& history, bool serialize,
                             const juce::Uuid& pattern)
    : MotionTransform(uidToUse, owner, history, serialize)
{
    // With a null id the property stays unset, and getPatternId then returns the null id.
    if (!pattern.isNull())
        getProperties().set(Keys::pattern, pattern, ActionContext::silent());
}

juce::Uuid LibraryMotion::getPatternId() const
{
    return getProperties().get(Keys::pattern, juce::Uuid::null());
}

juce::String LibraryMotion::getPatternName() const
{
    const auto set = getPattern();
    return set != nullptr ? set->name : missingName;
}

const Data::ExpressionSets& LibraryMotion::getLibrary() const
{
    // Static, because a reference to it is returned and has to stay valid after the call.
    static const Data::ExpressionSets noLibrary;
    const auto* library = getProject().getExpressions();
    return library != nullptr ? *library : noLibrary;
}

double LibraryMotion::getSpeedFactor() const
{
    return Expression::getSpeedFactor(getProperties().get(Keys::resolution, Expression::normalSpeed));
}

void LibraryMotion::createPatternParameters(const juce::String& patternLabel, const Parameters::IdChoices& patterns)
{
    // The captures are copies, so the function does not depend on how long the arguments live.
    declareParameter(Keys::pattern, [patternLabel, patterns, initial = getPatternId()]
                     { return Parameters::makeUuidParameter(Keys::pattern, patternLabel, patterns, initial); });
    createOptionParameter(Keys::resolution, "Resolution", Expression::getSpeedNames(), Expression::normalSpeed);
}

const Chord* LibraryMotion::findCommonChord(const TransformedNotes& notes)
{
    const auto* chord = notes.empty() ? nullptr : notes.front().link;
    // Without notes this holds trivially, and the chord returned is null. Links to A, A and B give
    // null as well.
    const auto isCommon = std::ranges::all_of(notes, [chord](const auto& note) { return note.link == chord; });
    return isCommon ? chord : nullptr;
}
} // namespace Orvanta::Core::Sequencer
