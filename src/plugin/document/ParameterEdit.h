#pragma once

#include "core/sequencer/base/SequencerAction.h"

class ParameterManager;

namespace Orvanta::Plugin
{
/** Sets a host parameter as the host must see a change that the user made: inside a gesture, begin, value and end. The
    registry does not count it as one of the user's edits. Message thread only. */
void setInOneGesture(ParameterManager& parameters, const juce::String& id, float value);

/** The user's edit of a host parameter in the program, as an undo step. It is recorded once the edit is made, and so
    sets nothing when first performed; undone or done again, it tells the host inside a gesture. */
class ParameterEdit final : public Core::Sequencer::SequencerAction
{
public:
    ParameterEdit(ParameterManager& parameters, juce::String id, float before, float after);

    bool perform() override;
    bool undo() override;

private:
    void setTo(float value);

    ParameterManager& parameters;
    const juce::String id;
    const float before, after;
};
} // namespace Orvanta::Plugin
