#pragma once

#include "core/sequencer/base/ActionContext.h"
#include "core/sequencer/base/NonCopyable.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Orvanta::Core::Sequencer
{

/** When a model object last changed: a stamp that no other change of any object in the process shares. Message thread,
    as the document is; atomic only because the objects of previews may live elsewhere. */
class Revision final
{
public:
    using Stamp = std::uint64_t;

    /** Notes the revisions that are stamped, for whoever keeps something made from their objects and would otherwise
        have to compare every one of them to find those that changed. Message thread. */
    class Journal final
    {
    public:
        /** The revisions stamped since the last call, perhaps more than once each. */
        std::vector<const Revision*> take() { return std::exchange(stamped, {}); }

    private:
        friend class Revision;
        std::vector<const Revision*> stamped;
    };

    Revision() { stamp(); }

    Stamp get() const { return value.load(std::memory_order_relaxed); }

    void stamp()
    {
        value.store(next.fetch_add(1, std::memory_order_relaxed), std::memory_order_relaxed);

        if (journal != nullptr)
            journal->stamped.push_back(this);
    }

    /** From now on every stamp is noted there too. Message thread, for the document's objects only. */
    void noteStampsIn(std::shared_ptr<Journal> newJournal) { journal = std::move(newJournal); }

private:
    static inline std::atomic<Stamp> next { 1 };
    std::atomic<Stamp> value { 0 };
    std::shared_ptr<Journal> journal;
};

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
