#pragma once

#include "core/sequencer/base/ActionContext.h"
#include "core/sequencer/base/NonCopyable.h"

#include <juce_data_structures/juce_data_structures.h>

namespace Orvanta::Core::Sequencer
{

/** Base of every change to the document. Actions all weigh the same in the history and never merge.

    perform() and undo() should answer true even when their object is gone: on false, JUCE drops the whole history.
*/
class SequencerAction : public juce::UndoableAction, private Utilities::NonCopyable
{
public:
    explicit SequencerAction(const ActionContext& actionContext) : context(actionContext) {}

    const ActionContext& getContext() const { return context; }

    int getSizeInUnits() final { return sizeInUnits; }
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction*) final { return nullptr; }

protected:
    const ActionContext context;

private:
    static constexpr int sizeInUnits = 10;
};

} // namespace Orvanta::Core::Sequencer
