#pragma once

#include "core/sequencer/base/ActionContext.h"
#include "core/sequencer/base/NonCopyable.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <cstdint>

namespace Orvanta::Core::Sequencer
{

/** When a model object last changed: a stamp that no other change of any object in the process shares. Message thread,
    as the document is; atomic only because the objects of previews may live elsewhere. */
class Revision final
{
public:
    using Stamp = std::uint64_t;

    Revision() { stamp(); }

    Stamp get() const { return value.load(std::memory_order_relaxed); }
    void stamp() { value.store(next.fetch_add(1, std::memory_order_relaxed), std::memory_order_relaxed); }

private:
    static inline std::atomic<Stamp> next { 1 };
    std::atomic<Stamp> value { 0 };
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
