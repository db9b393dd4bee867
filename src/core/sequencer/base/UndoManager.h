#pragma once

#include "core/sequencer/base/SequencerAction.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Orvanta::Core::Sequencer
{

/** The document's undo history: JUCE's, plus transactions that span several mutators and a way to suspend
    recording. Message thread only.
*/
class UndoManager : public juce::UndoManager, private Utilities::NonCopyable
{
public:
    /** Gathers everything recorded during its life into one named undo step. Inside another one it does nothing,
        and a scope in which nothing is recorded leaves no trace in the history. Every one, recording or not, is also
        an edit for runWhenEditEnds().
    */
    class ScopedTransaction final : private Utilities::NonCopyable
    {
    public:
        ScopedTransaction(UndoManager& undoManager, const juce::String& name);

        /** Opens the transaction only if the context asks for a new one. */
        ScopedTransaction(UndoManager& undoManager, const juce::String& name, const ActionContext& context);

        ~ScopedTransaction();

    private:
        UndoManager& manager;
        const bool ownsTransaction;
    };

    /** Makes the changes made during its life one edit, for runWhenEditEnds(), without touching the history. */
    class ScopedEdit final : private Utilities::NonCopyable
    {
    public:
        explicit ScopedEdit(UndoManager& undoManager);
        ~ScopedEdit();

    private:
        UndoManager& manager;
    };

    /** While one exists, actions are performed without being recorded. */
    class ScopedSuspend final : private Utilities::NonCopyable
    {
    public:
        explicit ScopedSuspend(UndoManager& undoManager);
        ~ScopedSuspend();

    private:
        UndoManager& manager;
    };

    static constexpr int defaultUnitsToKeep = 30000;
    static constexpr int defaultTransactionsToKeep = 30;

    explicit UndoManager(int maxUnitsToKeep = defaultUnitsToKeep,
                         int minTransactionsToKeep = defaultTransactionsToKeep);

    /** Performs the action, and records it if its context is undoable and recording is not suspended.

        An action that would be recorded during an undo or a redo is dropped unperformed: the history already holds
        the one that was made when the step was first done. Action bodies that call mutators clear `undoable`.

        @param transactionName  names the undo step, if this action starts one
    */
    void perform(std::unique_ptr<SequencerAction> action, const juce::String& transactionName);

    /** Keeps what is recorded next out of the latest undo step. Does nothing inside a ScopedTransaction. */
    void closeCurrentTransaction();

    bool isSuspended() const { return suspendCount > 0; }

    /** These hide JUCE's, so that each step they take back or again is one edit. */
    bool undo();
    bool redo();
    bool undoCurrentTransactionOnly();

    /** True while a transaction, an undo or a redo is under way. */
    bool isEditInProgress() const { return editDepth > 0; }

    /** Runs a job once the edit in progress is complete, or at once when there is none. For those who derive
        something costly from the document and need it only when a whole step has been made. A transaction may stay
        open across several messages, as during a drag, so a job must not be the only way its work gets done.
    */
    void runWhenEditEnds(std::function<void()> job);

private:
    struct PendingTransaction
    {
        juce::String name;
        bool started = false;
    };

    void beginTransactionIfDue(const ActionContext& context, const juce::String& name);
    void endEdit();

    std::optional<PendingTransaction> pendingTransaction;
    int suspendCount = 0;
    int editDepth = 0;
    std::vector<std::function<void()>> jobsAtEndOfEdit;
};

/** Keeps no history. For transforms that live outside the document: templates and previews. */
class MockUndoManager final : public UndoManager
{
public:
    static MockUndoManager& getInstance();

private:
    MockUndoManager();

    // Limits of zero are not enough: JUCE always keeps the latest transaction.
    ScopedSuspend neverRecord { *this };
};

} // namespace Orvanta::Core::Sequencer
