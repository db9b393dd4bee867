#pragma once

#include "core/sequencer/base/UndoManager.h"

namespace Orvanta::Core::Sequencer
{

/** Base of the model classes whose changes go through the undo manager, which must outlive them. */
class Undoable
{
public:
    explicit Undoable(UndoManager& manager) : ownUndoManager(manager) {}

    UndoManager& getUndoManager() const { return ownUndoManager; }

protected:
    ~Undoable() = default;

    /** See UndoManager::perform. */
    void perform(std::unique_ptr<SequencerAction> action, const juce::String& transactionName) const
    {
        ownUndoManager.perform(std::move(action), transactionName);
    }

private:
    UndoManager& ownUndoManager;
};

} // namespace Orvanta::Core::Sequencer
