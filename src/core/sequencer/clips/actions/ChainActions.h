#pragma once

#include "core/sequencer/clips/actions/NoteSequenceAction.h"

/** The actions that change which transforms a sequence plays through. */
namespace Orvanta::Core::Sequencer
{
class TransformAddAction final : public NoteSequenceAction
{
public:
    TransformAddAction(NoteSequence& sequence, std::shared_ptr<Transform> addedTransform,
                       NoteSequence::ChainEnd chainEnd, const ActionContext& actionContext);

private:
    void performOn(NoteSequence& sequence) override;
    void undoOn(NoteSequence& sequence) override;

    const TransformList previousTransforms;
    const std::shared_ptr<Transform> transform;
    const NoteSequence::ChainEnd end;
};

class TransformRemoveAction final : public NoteSequenceAction
{
public:
    TransformRemoveAction(NoteSequence& sequence, std::shared_ptr<Transform> removedTransform,
                          const ActionContext& actionContext);

private:
    void performOn(NoteSequence& sequence) override;
    void undoOn(NoteSequence& sequence) override;

    const TransformList previousTransforms;
    const std::shared_ptr<Transform> transform;
};

/** Makes what the sequence plays its own notes, and cuts it loose from the master track and the global transforms. */
class NoteSequenceDetachAction final : public NoteSequenceAction
{
public:
    NoteSequenceDetachAction(NoteSequence& sequence, const ActionContext& actionContext);

private:
    void performOn(NoteSequence& sequence) override;
    void undoOn(NoteSequence& sequence) override;

    const NoteSequence::Snapshot before;

    /** Redo brings back the very notes and modifiers made the first time, because later actions refer to them. */
    std::optional<NoteSequence::Snapshot> after;
};

/** Deletes the sequence's notes, so that it follows the master track again. */
class NoteSequenceReattachAction final : public NoteSequenceAction
{
public:
    NoteSequenceReattachAction(NoteSequence& sequence, const ActionContext& actionContext);

private:
    void performOn(NoteSequence& sequence) override { sequence.reattach(context); }
    void undoOn(NoteSequence& sequence) override { sequence.restoreSnapshot(context, before); }

    const NoteSequence::Snapshot before;
};
} // namespace Orvanta::Core::Sequencer
