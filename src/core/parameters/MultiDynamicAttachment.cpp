/*
 * Passes edits, gestures and the initial update on to a list of weakly held targets, then carries
 * them out on itself through DynamicAttachment. The record comes from the first target added, so
 * addAttachment has to precede the calls that use it. An edit holds one transaction open around
 * both parts, which keeps the targets' changes and this object's own together.
 */
#include "core/parameters/MultiDynamicAttachment.h"

#include "core/sequencer/base/UndoManager.h"

namespace Orvanta::Core::Parameters
{

using Sequencer::ActionContext;
using Sequencer::UndoManager;

MultiDynamicAttachment::MultiDynamicAttachment(UndoManager& undoManagerToUse) : DynamicAttachment(undoManagerToUse, {})
{
}

void MultiDynamicAttachment::addAttachment(const std::shared_ptr<IAttachment>& target)
{
    const auto& other = target->getParamData();

    // Targets that are gone stay in the list, so it does not become empty again and the record
    // goes on describing the first one's parameter.
    if (targets.empty())
        record = other;

    if (other.id != record.id || other.kind != record.kind || other.choices != record.choices)
        return;

    // The comparison is exact. A later target that matches does not turn the text back on; an edit
    // does, since it hands one value to all live targets.
    if (other.idValue != record.idValue || other.value != record.value)
        record.showValueText = false;

    targets.push_back(target);
}

void MultiDynamicAttachment::setValue(const ParamValue& value, Notify notify)
{
    // The later values of a drag join the step that its first one began.
    const auto context = ActionContext::userEdit().withNewTransaction(nextValueStartsChange());
    const UndoManager::ScopedTransaction transaction(undoManager, "setValue", context);

    if (reachesObservers(notify))
        notifyObservers(&Observer::onAttachmentValueWillChange, *this);

    forEachLiveTarget([&](IAttachment& target) { target.setValue(value, notify); });
    record.showValueText = true;
    setValueInternal(value, notify);

    if (reachesObservers(notify))
        notifyObservers(&Observer::onAttachmentValueDidChange, *this);
}

void MultiDynamicAttachment::setValueAsCompleteGesture(float value)
{
    const UndoManager::ScopedTransaction transaction(undoManager, "setValueAsCompleteGesture");

    forEachLiveTarget([value](IAttachment& target) { target.setValueAsCompleteGesture(value); });
    record.showValueText = true;
    DynamicAttachment::setValueAsCompleteGesture(value);
}

void MultiDynamicAttachment::sendInitialUpdate()
{
    forEachLiveTarget(&IAttachment::sendInitialUpdate);
    DynamicAttachment::sendInitialUpdate();
}

void MultiDynamicAttachment::beginGesture()
{
    forEachLiveTarget(&IAttachment::beginGesture);
    DynamicAttachment::beginGesture();
}

void MultiDynamicAttachment::endGesture()
{
    forEachLiveTarget(&IAttachment::endGesture);
    DynamicAttachment::endGesture();
}

// The lock keeps a target alive through its own call. One added during the walk is not in the copy
// and is first reached by the next operation.
void MultiDynamicAttachment::forEachLiveTarget(const std::function<void(IAttachment&)>& operation) const
{
    // A copy, because a target's observers may add targets.
    for (const auto& weakTarget : std::vector(targets))
        if (const auto target = weakTarget.lock())
            operation(*target);
}

} // namespace Orvanta::Core::Parameters
