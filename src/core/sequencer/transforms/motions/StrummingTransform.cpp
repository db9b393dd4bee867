/*
 * Plays each chord as one stroke of strumChord, reading the profile and the direction from the
 * stored properties at each call.
 */
#include "core/sequencer/transforms/motions/StrummingTransform.h"

#include "core/sequencer/transforms/motions/PatternNotes.h"

namespace Orvanta::Core::Sequencer::Strumming
{
Transform::Transform(Uid uidToUse, Project& owner, UndoManager& history, bool serialize, ProfileType profile)
    : MotionTransform(uidToUse, owner, history, serialize)
{
    // Set before the parameter is declared, which takes the present value as its default.
    getProperties().set(Keys::profile, static_cast<int>(profile), ActionContext::silent());

    // A copy, so that the longer label shows in the parameter only, while getPatternName still
    // gives "Random".
    auto profileOptions = getProfileNames();
    profileOptions.set(static_cast<int>(ProfileType::randomSpeed), "Random Speed");

    createOptionParameter(Keys::profile, "Profile", profileOptions, static_cast<int>(profile));
    createOptionParameter(Keys::direction, "Direction", getDirectionNames(), static_cast<int>(Direction::down));
}

juce::String Transform::getPatternName() const
{
    // A damaged profile number gives an empty name, as the array returns an empty string for an
    // index out of range.
    return getProfileNames()[static_cast<int>(getProfile())];
}

bool Transform::generatePattern(TransformedNotes& notes)
{
    // Local, so that equal notes and settings get the same stroke whatever was played before.
    auto previous = Stroke::none;
    moveToCycleStart(notes);
    strumChord(notes, getOption(Keys::direction, Direction::down), getProfile(), getProjectTempo(), previous);
    return true;
}
} // namespace Orvanta::Core::Sequencer::Strumming
