#pragma once

#include "core/sequencer/base/SequencerAction.h"
#include "core/sequencer/clips/NoteSequence.h"

namespace Orvanta::Core::Sequencer
{
/** Base of the actions on a note sequence. The history can outlive the sequence, as when its clip is deleted
    unrecorded; the action then does nothing. Message thread only. */
class NoteSequenceAction : public SequencerAction
{
public:
    bool perform() final
    {
        if (noteSequence != nullptr)
            performOn(*noteSequence);

        return true;
    }

    bool undo() final
    {
        if (noteSequence != nullptr)
            undoOn(*noteSequence);

        return true;
    }

protected:
    NoteSequenceAction(NoteSequence& sequence, const ActionContext& actionContext)
        : SequencerAction(actionContext), noteSequence(&sequence)
    {
    }

private:
    virtual void performOn(NoteSequence& sequence) = 0;
    virtual void undoOn(NoteSequence& sequence) = 0;

    const juce::WeakReference<NoteSequence> noteSequence;
};
} // namespace Orvanta::Core::Sequencer
