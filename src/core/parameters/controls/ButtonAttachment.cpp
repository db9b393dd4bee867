/*
 * Keeps a button's toggle state and a parameter in step in both directions, with the updating flag
 * keeping a change of the parameter from returning as a click.
 */
#include "core/parameters/controls/ButtonAttachment.h"

namespace Orvanta::Core::Parameters
{

ButtonAttachment::ButtonAttachment(ParameterManager& manager, const juce::String& parameterId, juce::Button& control)
    : ButtonAttachment(attachTo(manager, parameterId), control)
{
}

ButtonAttachment::ButtonAttachment(std::shared_ptr<IAttachment> source, juce::Button& control)
    : ControlAttachment(std::move(source)), button(control)
{
    getAttachment()->sendInitialUpdate();
    button.addListener(this);
}

ButtonAttachment::~ButtonAttachment()
{
    button.removeListener(this);
}

void ButtonAttachment::onAttachmentParameterChanged(IAttachment&, float value, bool)
{
    // The synchronous notification reaches buttonClicked while the flag is still set, so nothing
    // is written back, yet the button's other listeners hear of the change.
    whileUpdating([&] { button.setToggleState(value > 0.5f, juce::sendNotificationSync); });
}

void ButtonAttachment::buttonClicked(juce::Button*)
{
    if (!isUpdating())
        getAttachment()->setValueAsCompleteGesture(button.getToggleState() ? 1.0f : 0.0f);
}

} // namespace Orvanta::Core::Parameters
