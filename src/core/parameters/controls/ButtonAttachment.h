/*
 * Keeps one JUCE button and one attachment in step: value changes arrive through the observer
 * callback, clicks through the privately inherited listener. The button is held by reference and
 * so must outlive this object.
 */
#pragma once

#include "core/parameters/controls/ControlAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Core::Parameters
{

/** Binds a button's toggle state to a value. Message thread only. */
class ButtonAttachment final : public ControlAttachment, private juce::Button::Listener
{
public:
    ButtonAttachment(ParameterManager& manager, const juce::String& parameterId, juce::Button& control);
    ButtonAttachment(std::shared_ptr<IAttachment> source, juce::Button& control);
    ~ButtonAttachment() override;

private:
    void onAttachmentParameterChanged(IAttachment&, float value, bool) override;
    void buttonClicked(juce::Button*) override;

    juce::Button& button;
};

} // namespace Orvanta::Core::Parameters
