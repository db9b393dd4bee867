/*
 * Adds to JUCE's undo history stamps for every change, transactions tied to scopes, and steps that
 * wait while another is open. Each action enters through perform(), which wraps it for stamping
 * and then runs it unrecorded, drops it, holds it back, or gives it to JUCE in the step that
 * beginTransactionIfDue() settles. The scope classes set the state these choices read: the pending
 * transaction, open gestures and suspensions. As a transaction scope closes, held steps are
 * recorded if nothing else is open, and then the jobs waiting for the end of the outermost edit
 * run.
 */
#include "core/sequencer/base/UndoManager.h"

namespace Orvanta::Core::Sequencer
{

namespace
{
/** Brings into the history an action that has already been performed, which it then does again only on a redo. */
class PerformedAction final : public juce::UndoableAction
{
public:
    explicit PerformedAction(std::unique_ptr<SequencerAction> performedAction) : action(std::move(performedAction)) {}

    // JUCE performs an action as it records it; that first call only clears the flag and answers
    // true. Later calls, which are redos, reach the action.
    bool perform() override { return std::exchange(isFirstPerform, false) || action->perform(); }
    bool undo() override { return action->undo(); }
    int getSizeInUnits() override { return action->getSizeInUnits(); }

private:
    std::unique_ptr<SequencerAction> action;
    bool isFirstPerform = true;
};

/** Stamps the revision of the action's object, and that of all the manager knows, as it is performed, undone and done
    again. */
class StampedAction final : public SequencerAction
{
public:
    // The base is initialised before the members, so the context is copied before the action is
    // moved away.
    StampedAction(std::unique_ptr<SequencerAction> stampedAction, std::shared_ptr<Revision> objectRevision,
                  UndoManager& managerOfTheHistory)
        : SequencerAction(stampedAction->getContext()),
          action(std::move(stampedAction)),
          revision(std::move(objectRevision)),
          manager(managerOfTheHistory)
    {
    }

    bool perform() override
    {
        // Stamped before the action runs, so whatever the action notifies already finds the new
        // stamp.
        stamp();
        return action->perform();
    }

    bool undo() override
    {
        stamp();
        return action->undo();
    }

private:
    void stamp()
    {
        if (revision != nullptr)
            revision->stamp();

        manager.stampChange(revision != nullptr);
    }

    std::unique_ptr<SequencerAction> action;
    const std::shared_ptr<Revision> revision;

    // The manager keeps its history, and so this action, no longer than it lives.
    UndoManager& manager;
};
} // namespace

UndoManager::UndoManager(int maxUnitsToKeep, int minTransactionsToKeep)
    : juce::UndoManager(maxUnitsToKeep, minTransactionsToKeep)
{
}

void UndoManager::perform(std::unique_ptr<SequencerAction> action, const juce::String& transactionName)
{
    perform(std::move(action), transactionName, nullptr);
}

void UndoManager::perform(std::unique_ptr<SequencerAction> unstamped, const juce::String& transactionName,
                          std::shared_ptr<Revision> revision)
{
    // Wrapped before any branch below, so that changes which never reach the history are stamped
    // too.
    std::unique_ptr<SequencerAction> action =
        std::make_unique<StampedAction>(std::move(unstamped), std::move(revision), *this);

    // Done at once and then destroyed, leaving nothing to undo. This comes before the undo check,
    // so such changes still happen during an undo or redo.
    if (!action->getContext().undoable || isSuspended())
    {
        action->perform();
        return;
    }

    // An undoable action that arrives while the history is being walked is dropped without being
    // performed.
    if (isPerformingUndoRedo())
        return;

    if (pendingTransaction && pendingTransaction->holdsBack)
    {
        // The change takes effect now; only its entry in the history waits, until
        // recordHeldSteps().
        action->perform();
        hold(std::move(action));
        return;
    }

    beginTransactionIfDue(action->getContext(), transactionName);
    // JUCE takes ownership, performs the action and adds it to the current step.
    juce::UndoManager::perform(action.release());
}

void UndoManager::closeCurrentTransaction()
{
    if (!pendingTransaction && !isSuspended())
    {
        beginNewTransaction();
        forgetLatestStep();
    }
}

void UndoManager::stampChange(bool isAttributed)
{
    anyChange.stamp();

    // A change made without a revision cannot be traced to an object, so it gets a stamp of its
    // own to be noticed by.
    if (!isAttributed)
        unattributedChange.stamp();

    // Runs before the action itself, as StampedAction stamps first: the document still has its old
    // state here.
    if (onChange)
        onChange();
}

bool UndoManager::undo()
{
    // Outlives the calls below, so jobs queued by the undone actions run only after JUCE has
    // finished and the latest step is forgotten.
    const ScopedEdit edit(*this);
    const auto undone = juce::UndoManager::undo();

    if (undone)
        forgetLatestStep();

    return undone;
}

bool UndoManager::redo()
{
    const ScopedEdit edit(*this);
    const auto redone = juce::UndoManager::redo();

    if (redone)
        forgetLatestStep();

    return redone;
}

bool UndoManager::undoCurrentTransactionOnly()
{
    const ScopedEdit edit(*this);
    const auto undone = juce::UndoManager::undoCurrentTransactionOnly();

    if (undone)
        forgetLatestStep();

    return undone;
}

void UndoManager::clearUndoHistory()
{
    juce::UndoManager::clearUndoHistory();
    // Otherwise the held steps would be recorded later into the emptied history. Their changes
    // stay in the document.
    heldSteps.clear();
    forgetLatestStep();
}

void UndoManager::runWhenEditEnds(std::function<void()> job)
{
    if (isEditInProgress())
        jobsAtEndOfEdit.push_back(std::move(job));
    else
        job();
}

// Inner scopes only count down; the outermost runs the jobs. Each round swaps the list out first,
// so a job can queue more without disturbing the loop over it.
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
        // The step begins with the first action, not with the scope, so a transaction without
        // actions leaves no step. Of three actions, the first begins it and the other two join.
        // The transaction's name is used, not the one given with the action.
        if (!std::exchange(pendingTransaction->started, true))
        {
            beginNewTransaction(pendingTransaction->name);
            latestStepOwner = pendingTransaction->resumableId;
        }
    }
    else if (context.newTransaction || latestStepOwner != 0)
    {
        // Even a change that means to join the latest step never joins one that a resumable transaction began.
        beginNewTransaction(name);
        latestStepOwner = 0;
    }
}

bool UndoManager::isSomeoneElsesStepOpen() const
{
    // A pending transaction that has not started has nothing in the history to split. One that
    // holds back counts as open, so another resumable transaction nested in it holds back as well.
    return openGestures > 0 || (pendingTransaction && (pendingTransaction->started || pendingTransaction->holdsBack));
}

void UndoManager::hold(std::unique_ptr<SequencerAction> action)
{
    const auto& pending = *pendingTransaction;

    // Only neighbours share a step: actions of A, A, B, A are held as three steps, which keeps the
    // order in which the changes were made, as undoing them requires.
    if (heldSteps.empty() || heldSteps.back().resumableId != pending.resumableId)
        heldSteps.push_back({ .resumableId = pending.resumableId, .name = pending.name, .actions = {} });

    heldSteps.back().actions.push_back(std::move(action));
}

void UndoManager::recordHeldSteps()
{
    // Called at the end of each transaction scope and of the last gesture, so steps that must
    // still wait get another chance later.
    if (heldSteps.empty() || isSomeoneElsesStepOpen())
        return;

    for (auto& step : std::exchange(heldSteps, {}))
    {
        beginNewTransaction(step.name);
        // Lets the next scope of this transaction go on in the step, if it is still the latest.
        latestStepOwner = step.resumableId;

        for (auto& action : step.actions)
            juce::UndoManager::perform(new PerformedAction(std::move(action)));
    }
}

void UndoManager::forgetLatestStep()
{
    // From here no resumable transaction finds the latest step to be its own, so its next scope
    // begins a new one.
    latestStepOwner = 0;

    // A transaction still open goes on in a step of its own name, after the one that was undone or redone.
    if (pendingTransaction)
        pendingTransaction->started = false;
}

UndoManager::ScopedTransaction::ScopedTransaction(UndoManager& undoManager, const juce::String& name)
    : ScopedTransaction(undoManager, name, ActionContext::userEdit())
{
}

// An id of 0 marks a scope that opened no transaction, because one was already pending or the
// context asked for none. Its actions join whatever is open and its end leaves that alone, but it
// still counts as an edit.
UndoManager::ScopedTransaction::ScopedTransaction(UndoManager& undoManager, const juce::String& name,
                                                  const ActionContext& context)
    : manager(undoManager),
      id(context.newTransaction && !undoManager.pendingTransaction ? ++undoManager.lastTransactionId : 0)
{
    ++manager.editDepth;

    if (id != 0)
        manager.pendingTransaction = PendingTransaction { .id = id, .name = name };
}

UndoManager::ScopedTransaction::~ScopedTransaction()
{
    if (id != 0)
    {
        // The id is compared because a resumable transaction's scope may have put its own
        // transaction here meanwhile.
        if (auto& pending = manager.pendingTransaction; pending && pending->id == id)
        {
            pending.reset();
            manager.recordHeldSteps();
        }

        // Ended while a resumable transaction wrote: that one's scope finds it gone.
        for (auto& setAside : manager.setAsideTransactions)
            if (setAside && setAside->id == id)
                setAside.reset();
    }

    // Comes last, so that jobs which edit no longer fall into the transaction that has just ended.
    manager.endEdit();
}

UndoManager::ResumableTransaction::ResumableTransaction(UndoManager& undoManager, juce::String transactionName)
    : manager(undoManager), name(std::move(transactionName)), id(++undoManager.lastTransactionId)
{
}

// A scope inside another of the same transaction changes nothing but the edit depth; the outer one
// restores the state.
UndoManager::ResumableTransaction::Scope::Scope(const ResumableTransaction& transaction)
    : manager(transaction.manager),
      nested(manager.pendingTransaction && manager.pendingTransaction->resumableId == transaction.id)
{
    ++manager.editDepth;

    if (nested)
        return;

    // A step of someone else's that is open now must stay whole, and ours must not go into it.
    const auto holdsBack = manager.isSomeoneElsesStepOpen();
    auto& pending = manager.pendingTransaction;

    // Kept as a stack, with an empty entry if nothing was pending, so each scope can give back
    // what it found. What is open had to be judged before this line replaces it.
    manager.setAsideTransactions.push_back(std::exchange(pending, std::nullopt));
    // With started set, the next action joins the existing step: two scopes of transaction 7 in a
    // row give one undo step, while an undo or another's step between them makes the second begin
    // anew.
    pending = PendingTransaction { .id = transaction.id,
                                   .name = transaction.name,
                                   .started = !holdsBack && manager.latestStepOwner == transaction.id,
                                   .resumableId = transaction.id,
                                   .holdsBack = holdsBack };
}

UndoManager::ResumableTransaction::Scope::~Scope()
{
    if (!nested)
    {
        // Restored before the held steps are looked at, so an outer transaction that has started
        // still keeps them waiting.
        manager.pendingTransaction = std::move(manager.setAsideTransactions.back());
        manager.setAsideTransactions.pop_back();
        manager.recordHeldSteps();
    }

    manager.endEdit();
}

UndoManager::ScopedGesture::ScopedGesture(UndoManager& undoManager) : manager(undoManager)
{
    ++manager.openGestures;
}

UndoManager::ScopedGesture::~ScopedGesture()
{
    // Gestures may overlap; only the end of the last one releases the held steps.
    if (--manager.openGestures == 0)
        manager.recordHeldSteps();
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
    // A count rather than a flag, so that suspensions can nest.
    ++manager.suspendCount;
}

UndoManager::ScopedSuspend::~ScopedSuspend()
{
    --manager.suspendCount;
}

MockUndoManager::MockUndoManager() : UndoManager(0, 0) {}

MockUndoManager& MockUndoManager::getInstance()
{
    // Created on first use and shared by all callers from then on.
    static MockUndoManager instance;
    return instance;
}

} // namespace Orvanta::Core::Sequencer
