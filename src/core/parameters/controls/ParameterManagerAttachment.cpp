#include "core/parameters/controls/ParameterManagerAttachment.h"

namespace Orvanta::Core::Parameters
{

ParameterManagerAttachment::ParameterManagerAttachment(ParameterManager& registry, const juce::String& parameterId)
    : manager(registry), id(parameterId)
{
    manager.addListener(id, this);
    lastValue = manager.getValue(id);
}

ParameterManagerAttachment::~ParameterManagerAttachment()
{
    manager.removeListener(id, this);
    cancelPendingUpdate();
}

void ParameterManagerAttachment::setValue(const ParamValue& value, Notify notify)
{
    if (reachesObservers(notify))
        notifyObservers(&Observer::onAttachmentValueWillChange, *this);

    using NotifyHost = ParameterManager::NotifyHost;
    manager.setValue(id, value, reachesHost(notify) ? NotifyHost::yes : NotifyHost::no);

    if (reachesObservers(notify))
        notifyObservers(&Observer::onAttachmentValueDidChange, *this);
}

void ParameterManagerAttachment::setValueAsCompleteGesture(float value)
{
    manager.beginGesture(id);
    manager.setValue(id, value);
    manager.endGesture(id);
}

void ParameterManagerAttachment::sendInitialUpdate()
{
    // Straight to the control, on the thread that makes it. A host may build the editor before JUCE takes that thread
    // for its message thread, and from any other thread parameterChanged posts only what is new.
    cancelPendingUpdate();
    handleAsyncUpdate();
}

void ParameterManagerAttachment::beginGesture()
{
    manager.beginGesture(id);
    notifyObservers(&Observer::onAttachmentGestureBegan, *this);
}

void ParameterManagerAttachment::endGesture()
{
    manager.endGesture(id);
    notifyObservers(&Observer::onAttachmentGestureEnded, *this);
}

void ParameterManagerAttachment::parameterChanged(const juce::String&, float value)
{
    const auto isNew = lastValue.exchange(value) != value;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        cancelPendingUpdate();
        handleAsyncUpdate();
    }
    else if (isNew)
    {
        // The audio thread repeats every edit of the user's, and need not post a message for that.
        triggerAsyncUpdate();
    }
}

void ParameterManagerAttachment::handleAsyncUpdate()
{
    constexpr auto startsChange = true;
    notifyObservers(&Observer::onAttachmentParameterChanged, *this, lastValue.load(), startsChange);
}

} // namespace Orvanta::Core::Parameters
