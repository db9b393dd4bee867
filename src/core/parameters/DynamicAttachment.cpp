/*
 * Holds one parameter's value in its own record and reports changes to observers. setValue()
 * brackets the change with will-change and did-change calls, and setValueInternal() between them
 * stores a number or an id by the type it is given. beginGesture() and endGesture() enclose a run
 * of values, of which only the first is reported as starting a change.
 */
#include "core/parameters/DynamicAttachment.h"

#include "core/sequencer/base/UndoManager.h"

namespace Orvanta::Core::Parameters
{

DynamicAttachment::DynamicAttachment(Sequencer::UndoManager& undoManagerToUse, ParamData description)
    : undoManager(undoManagerToUse), record(std::move(description))
{
    // A current value that came with the description is overwritten here.
    record.value = record.defaultValue;
    record.idValue = record.defaultId;
}

void DynamicAttachment::setValue(const ParamValue& value, Notify notify)
{
    if (reachesObservers(notify))
        notifyObservers(&Observer::onAttachmentValueWillChange, *this);

    setValueInternal(value, notify);

    if (reachesObservers(notify))
        notifyObservers(&Observer::onAttachmentValueDidChange, *this);
}

void DynamicAttachment::setValueAsCompleteGesture(float value)
{
    beginGesture();
    setValue(value);
    endGesture();
}

void DynamicAttachment::sendInitialUpdate()
{
    const Sequencer::UndoManager::ScopedSuspend suspend(undoManager);

    if (holdsId())
        notifyObservers(&Observer::onAttachmentParameterBigValueChanged, *this, record.idValue);
    else
        notifyObservers(&Observer::onAttachmentParameterChanged, *this, record.value, true);
}

void DynamicAttachment::beginGesture()
{
    // The gesture's first value may change nothing, and the later ones must not join an unrelated undo step.
    undoManager.closeCurrentTransaction();
    gesture.emplace(undoManager);

    // The flags are set before observers are told, so a value that one of them sets in reply
    // already counts as the gesture's first.
    inGesture = true;
    changedInGesture = false;
    notifyObservers(&Observer::onAttachmentGestureBegan, *this);
}

void DynamicAttachment::endGesture()
{
    inGesture = false;
    changedInGesture = false;
    notifyObservers(&Observer::onAttachmentGestureEnded, *this);
    // Released last, so the scoped gesture still stands while observers react to the end.
    gesture.reset();
}

void DynamicAttachment::setValueInternal(const ParamValue& value, Notify notify)
{
    if (const auto* id = std::get_if<IdValue>(&value))
        storeId(*id, notify);
    else if (const auto* whole = std::get_if<int>(&value))
        storeNumber(static_cast<float>(*whole), notify);
    else
        storeNumber(std::get<float>(value), notify);
}

void DynamicAttachment::storeNumber(float number, Notify notify)
{
    if (record.kind == ParamData::Kind::Id)
        return;

    // Asked before the flag below is set, or the first value would pass for a later one: in a
    // gesture, 0.2 then 0.5 report true, then false. Outside a gesture it is true each time.
    const auto startsChange = nextValueStartsChange();
    record.value = number;
    changedInGesture = true;

    if (reachesObservers(notify))
        notifyObservers(&Observer::onAttachmentParameterChanged, *this, record.value, startsChange);
}

void DynamicAttachment::storeId(const IdValue& id, Notify notify)
{
    record.idValue = id;
    changedInGesture = true;

    if (reachesObservers(notify))
        notifyObservers(&Observer::onAttachmentParameterBigValueChanged, *this, record.idValue);
}

bool DynamicAttachment::holdsId() const
{
    // An id that is set, or a default id, counts even when the kind is not Id, since storeId()
    // does not look at the kind.
    return record.kind == ParamData::Kind::Id || record.defaultId != IdValue {} || record.idValue != IdValue {};
}

} // namespace Orvanta::Core::Parameters
