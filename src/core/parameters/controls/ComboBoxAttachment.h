#pragma once

#include "core/parameters/controls/ControlAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Core::Parameters
{

/** Fills a combo box with a value's choices and binds its selection to the value. Message thread only. */
class ComboBoxAttachment final : public ControlAttachment, private juce::ComboBox::Listener
{
public:
    ComboBoxAttachment(ParameterManager& manager, const juce::String& parameterId, juce::ComboBox& control);
    ComboBoxAttachment(std::shared_ptr<IAttachment> source, juce::ComboBox& control);
    ~ComboBoxAttachment() override;

private:
    void onAttachmentParameterChanged(IAttachment&, float value, bool) override;
    void onAttachmentParameterBigValueChanged(IAttachment& source, const IdValue& id) override;
    void comboBoxChanged(juce::ComboBox*) override;

    juce::ComboBox& comboBox;
};

} // namespace Orvanta::Core::Parameters
