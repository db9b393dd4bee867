#include "core/sequencer/base/UndoManager.h"

namespace Orvanta::Core::Sequencer
{

UndoManager::UndoManager(int maxUnitsToKeep, int minTransactionsToKeep)
    : juce::UndoManager(maxUnitsToKeep, minTransactionsToKeep)
{
}

void UndoManager::perform(std::unique_ptr<SequencerAction> action, const juce::String& transactionName)
{
    if (!action->getContext().undoable || isSuspended())
    {
        action->perform();
        return;
    }

    if (isPerformingUndoRedo())
        return;

    beginTransactionIfDue(action->getContext(), transactionName);
    juce::UndoManager::perform(action.release());
}

void UndoManager::closeCurrentTransaction()
{
    if (!pendingTransaction && !isSuspended())
        beginNewTransaction();
}

bool UndoManager::undo()
{
    const ScopedEdit edit(*this);
    return juce::UndoManager::undo();
}

bool UndoManager::redo()
{
    const ScopedEdit edit(*this);
    return juce::UndoManager::redo();
}

bool UndoManager::undoCurrentTransactionOnly()
{
    const ScopedEdit edit(*this);
    return juce::UndoManager::undoCurrentTransactionOnly();
}

void UndoManager::runWhenEditEnds(std::function<void()> job)
{
    if (isEditInProgress())
        jobsAtEndOfEdit.push_back(std::move(job));
    else
        job();
}

void UndoManager::endEdit()
{
    if (--editDepth > 0)
        return;

    // A job may edit again, and what that edit leaves behind runs in the same loop.
    while (!jobsAtEndOfEdit.empty())
        for (const auto& job : std::exchange(jobsAtEndOfEdit, {}))
            job();
}

void UndoManager::beginTransactionIfDue(const ActionContext& context, const juce::String& name)
{
    if (pendingTransaction)
    {
        if (!std::exchange(pendingTransaction->started, true))
            beginNewTransaction(pendingTransaction->name);
    }
    else if (context.newTransaction)
    {
        beginNewTransaction(name);
    }
}

UndoManager::ScopedTransaction::ScopedTransaction(UndoManager& undoManager, const juce::String& name)
    : ScopedTransaction(undoManager, name, ActionContext::userEdit())
{
}

UndoManager::ScopedTransaction::ScopedTransaction(UndoManager& undoManager, const juce::String& name,
                                                  const ActionContext& context)
    : manager(undoManager), ownsTransaction(context.newTransaction && !undoManager.pendingTransaction)
{
    ++manager.editDepth;

    if (ownsTransaction)
        manager.pendingTransaction = PendingTransaction { name };
}

UndoManager::ScopedTransaction::~ScopedTransaction()
{
    if (ownsTransaction)
        manager.pendingTransaction.reset();

    manager.endEdit();
}

UndoManager::ScopedEdit::ScopedEdit(UndoManager& undoManager) : manager(undoManager)
{
    ++manager.editDepth;
}

UndoManager::ScopedEdit::~ScopedEdit()
{
    manager.endEdit();
}

UndoManager::ScopedSuspend::ScopedSuspend(UndoManager& undoManager) : manager(undoManager)
{
    ++manager.suspendCount;
}

UndoManager::ScopedSuspend::~ScopedSuspend()
{
    --manager.suspendCount;
}

MockUndoManager::MockUndoManager() : UndoManager(0, 0) {}

MockUndoManager& MockUndoManager::getInstance()
{
    static MockUndoManager instance;
    return instance;
}

} // namespace Orvanta::Core::Sequencer
