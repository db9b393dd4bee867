#pragma once

namespace Orvanta::Core::Sequencer
{

/** Says how a change to the document is carried out. Every mutator takes one and copies it into its actions.

    Start from a named maker and take away what does not apply: `ActionContext::userEdit().withoutNotify()`.
*/
struct ActionContext
{
    /** The change is recorded in the undo history. */
    bool undoable = true;

    /** Observers are told. */
    bool notify = true;

    /** The transform chain of the affected note sequence runs again. */
    bool reapplyTransforms = true;

    /** The change is an undo step of its own, named after the mutator, unless a ScopedTransaction is open. */
    bool newTransaction = true;

    /** A whole gesture of the user: recorded as its own undo step, announced and heard. */
    static constexpr ActionContext userEdit() { return {}; }

    /** One of several changes that make up a gesture: like userEdit(), but it joins the current undo step, unless a
        UndoManager::ResumableTransaction began that step. */
    static constexpr ActionContext partOfEdit() { return userEdit().withoutNewTransaction(); }

    /** Announced and heard, but kept out of the undo history. */
    static constexpr ActionContext unrecorded() { return userEdit().withoutUndo(); }

    /** Nothing but the change itself: for use inside actions, in constructors and while restoring. */
    static constexpr ActionContext silent() { return unrecorded().withoutNotify().withoutReapply(); }

    /** Clears newTransaction too, which means nothing for a change that is not recorded. */
    [[nodiscard]] constexpr ActionContext withoutUndo() const { return { false, notify, reapplyTransforms, false }; }

    [[nodiscard]] constexpr ActionContext withoutNotify() const { return withNotify(false); }
    [[nodiscard]] constexpr ActionContext withoutReapply() const { return { undoable, notify, false, newTransaction }; }

    /** What a mutator passes on to the mutators it calls. */
    [[nodiscard]] constexpr ActionContext withoutNewTransaction() const { return withNewTransaction(false); }

    [[nodiscard]] constexpr ActionContext withNotify(bool shouldNotify) const
    {
        return { undoable, shouldNotify, reapplyTransforms, newTransaction };
    }

    [[nodiscard]] constexpr ActionContext withNewTransaction(bool startsTransaction) const
    {
        return { undoable, notify, reapplyTransforms, startsTransaction };
    }

    constexpr bool operator==(const ActionContext&) const = default;
};

} // namespace Orvanta::Core::Sequencer
