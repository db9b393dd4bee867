/*
 * Holds the shared attachment for the control classes and marks the time during which an update
 * runs. The former mark is put back afterwards, so a nested update does not end the outer one.
 */
#include "core/parameters/controls/ControlAttachment.h"

#include "core/parameters/controls/ParameterManagerAttachment.h"

namespace Orvanta::Core::Parameters
{

ControlAttachment::ControlAttachment(std::shared_ptr<IAttachment> attachmentToObserve)
    : attachment(std::move(attachmentToObserve))
{
}

std::shared_ptr<IAttachment> ControlAttachment::attachTo(ParameterManager& manager, const juce::String& parameterId)
{
    return std::make_shared<ParameterManagerAttachment>(manager, parameterId);
}

void ControlAttachment::whileUpdating(const std::function<void()>& update)
{
    const juce::WeakReference<ControlAttachment> self(this);
    const auto wasUpdating = std::exchange(updating, true);

    update();

    // The update may have destroyed this object.
    if (self != nullptr)
        updating = wasUpdating;
}

} // namespace Orvanta::Core::Parameters
