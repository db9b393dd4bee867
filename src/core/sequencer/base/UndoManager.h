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

        /** 0 inside another transaction, which then owns what is recorded. */
        const int id;
    };

    /** An undo step that its owner adds to now and then over a long time, as a take does while the user goes on
        editing. Only what is performed inside one of its Scopes belongs to it, and nothing else ever joins it, so each
        of the user's edits stays a step of its own.

        The owner's writes between two other steps are one step of the given name. Once anything else is recorded, or
        a step is undone or redone, the next write begins another step of that name. Writes made while someone else's
        transaction or ScopedGesture is open across messages, as a drag's is, neither join that step nor split it: they
        are recorded as a step of their own when it ends.
    */
    class ResumableTransaction final : private Utilities::NonCopyable
    {
    public:
        ResumableTransaction(UndoManager& undoManager, juce::String name);

        /** What is performed during its life belongs to the transaction. Also an edit for runWhenEditEnds(). */
        class Scope final : private Utilities::NonCopyable
        {
        public:
            explicit Scope(const ResumableTransaction& transaction);
            ~Scope();

        private:
            UndoManager& manager;

            /** Inside a scope of the same transaction, which does the work. */
            const bool nested;
        };

    private:
        UndoManager& manager;
        const juce::String name;
        const int id;
    };

    /** A gesture of the user's that goes on across messages without a transaction of its own, as a knob's turn does:
        its later changes join the step that its first one began. What a ResumableTransaction writes meanwhile is held
        back as it is during someone else's open transaction, so that the gesture stays one step.
    */
    class ScopedGesture final : private Utilities::NonCopyable
    {
    public:
        explicit ScopedGesture(UndoManager& undoManager);
        ~ScopedGesture();

    private:
        UndoManager& manager;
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

    /** The same for an action on the object whose revision this is: it is stamped as the action is performed, undone
        and done again. */
    void perform(std::unique_ptr<SequencerAction> action, const juce::String& transactionName,
                 std::shared_ptr<Revision> revision);

    /** Changes with every action performed, undone or done again here, whatever its object: what is made from the
        document of this manager must be made again when it has changed. */
    Revision::Stamp getRevision() const { return anyChange.get(); }

    /** Called on the changing thread whenever getRevision() changes. It must return at once. */
    std::function<void()> onChange;

    /** Changes with every action performed, undone or done again here that was given no revision of its object. */
    Revision::Stamp getUnattributedRevision() const { return unattributedChange.get(); }

    /** For the actions of the history. */
    void stampChange(bool isAttributed);

    /** True when an action in that context would be performed and no more: it is not recorded, nor held back. */
    bool performsAtOnce(const ActionContext& context) const { return !context.undoable || isSuspended(); }

    /** Keeps what is recorded next out of the latest undo step. Does nothing inside a ScopedTransaction. */
    void closeCurrentTransaction();

    bool isSuspended() const { return suspendCount > 0; }

    /** These hide JUCE's, so that each step they take back or again is one edit, and what is recorded after it a step
        of its own. */
    bool undo();
    bool redo();
    bool undoCurrentTransactionOnly();

    /** Hides JUCE's, so that no transaction goes on with a step that is gone. */
    void clearUndoHistory();

    /** True while a transaction, an undo or a redo is under way. */
    bool isEditInProgress() const { return editDepth > 0; }

    /** Runs a job once the edit in progress is complete, or at once when there is none. For those who derive
        something costly from the document and need it only when a whole step has been made. A transaction may stay
        open across several messages, as during a drag, so a job must not be the only way its work gets done.
    */
    void runWhenEditEnds(std::function<void()> job);

private:
    /** What is recorded now goes into it. */
    struct PendingTransaction
    {
        int id = 0;
        juce::String name;

        /** Its step is the latest of the history, and what comes next joins it. */
        bool started = false;

        /** The resumable transaction it stands for; 0 for a ScopedTransaction. */
        int resumableId = 0;

        /** Someone else's step is open: what is performed now waits in heldSteps. */
        bool holdsBack = false;
    };

    /** What a resumable transaction performed while someone else's step was open. */
    struct HeldStep
    {
        int resumableId = 0;
        juce::String name;
        std::vector<std::unique_ptr<SequencerAction>> actions;
    };

    void beginTransactionIfDue(const ActionContext& context, const juce::String& name);
    bool isSomeoneElsesStepOpen() const;
    void hold(std::unique_ptr<SequencerAction> action);
    void recordHeldSteps();
    void forgetLatestStep();
    void endEdit();

    std::optional<PendingTransaction> pendingTransaction;

    /** Transactions that wait while a resumable one writes, innermost last; empty once their owner has ended them. */
    std::vector<std::optional<PendingTransaction>> setAsideTransactions;

    std::vector<HeldStep> heldSteps;

    /** The resumable transaction that began the latest step, as long as it may go on with it; 0 when none may. */
    int latestStepOwner = 0;

    int lastTransactionId = 0;
    int openGestures = 0;
    int suspendCount = 0;
    int editDepth = 0;
    std::vector<std::function<void()>> jobsAtEndOfEdit;
    Revision anyChange, unattributedChange;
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
