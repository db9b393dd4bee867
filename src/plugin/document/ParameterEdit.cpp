/*
 * Sets a host parameter inside a gesture, and builds an undo step from that: performing and
 * undoing both go through one setter that first compares the current value.
 */
#include "plugin/document/ParameterEdit.h"

#include "core/parameters/ParameterManager.h"

namespace Orvanta::Plugin
{
void setInOneGesture(ParameterManager& parameters, const juce::String& id, float value)
{
    // Past the registry's gestures, which are the user's edits.
    auto* parameter = parameters.getParameter(id);

    // With no parameter for the id, the gesture is left out but the value is still passed on.
    if (parameter != nullptr)
        parameter->beginChangeGesture();

    parameters.setValue(id, value);

    if (parameter != nullptr)
        parameter->endChangeGesture();
}

ParameterEdit::ParameterEdit(ParameterManager& parametersToSet, juce::String parameterId, float valueBefore,
                             float valueAfter)
    : SequencerAction(Core::Sequencer::ActionContext::userEdit()),
      parameters(parametersToSet),
      id(std::move(parameterId)),
      before(valueBefore),
      after(valueAfter)
{
}

bool ParameterEdit::perform()
{
    setTo(after);
    return true;
}

bool ParameterEdit::undo()
{
    setTo(before);
    return true;
}

void ParameterEdit::setTo(float value)
{
    // After an edit from 0.2 to 0.5, perform() finds 0.5 and sends nothing, while undo() sets 0.2.
    if (parameters.getValue(id) != value)
        setInOneGesture(parameters, id, value);
}
} // namespace Orvanta::Plugin
