/*
 * Fills a combo box from a parameter's choices and carries changes both ways. Values and ids from
 * the attachment select an item without notification, so they do not come back as edits, while a
 * pick in the box is turned into a value and sent as one complete gesture.
 */
#include "core/parameters/controls/ComboBoxAttachment.h"

namespace Orvanta::Core::Parameters
{

namespace
{

constexpr int noItem = -1;

// With three items over an unskewed range of 0 to 10, index 1 gives 1 / 2 and so the value 5. A
// single item gives the start of the range, which avoids a division by zero.
float valueOfItem(const ParamData& record, int index, int numItems)
{
    // The way through the proportion can end just below a whole number, which would be cut to the choice before.
    if (record.kind == ParamData::Kind::Choice)
        return static_cast<float>(index);

    return record.range.convertFrom0to1(numItems > 1 ? static_cast<float>(index) / static_cast<float>(numItems - 1)
                                                     : 0.0f);
}

} // namespace

ComboBoxAttachment::ComboBoxAttachment(ParameterManager& manager, const juce::String& parameterId,
                                       juce::ComboBox& control)
    : ComboBoxAttachment(attachTo(manager, parameterId), control)
{
}

ComboBoxAttachment::ComboBoxAttachment(std::shared_ptr<IAttachment> source, juce::ComboBox& control)
    : ControlAttachment(std::move(source)), comboBox(control)
{
    // Item ids start at 1 because JUCE keeps 0 for no selection. The items must exist before the
    // initial update can select one.
    comboBox.addItemList(getAttachment()->getParamData().choices, 1);
    getAttachment()->sendInitialUpdate();
    comboBox.addListener(this);
}

ComboBoxAttachment::~ComboBoxAttachment()
{
    comboBox.removeListener(this);
}

void ComboBoxAttachment::onAttachmentParameterChanged(IAttachment&, float value, bool)
{
    // A negative value leaves the selection as it is.
    if (value >= 0.0f)
        comboBox.setSelectedItemIndex(truncateToInt(value), juce::dontSendNotification);
}

void ComboBoxAttachment::onAttachmentParameterBigValueChanged(IAttachment& source, const IdValue& id)
{
    // The first item has no id.
    const auto position = source.getParamData().idChoices.indexOf(id);
    // An id at position 0 selects index 1; an unknown id clears the selection.
    comboBox.setSelectedItemIndex(position ? *position + 1 : noItem, juce::dontSendNotification);
}

void ComboBoxAttachment::comboBoxChanged(juce::ComboBox*)
{
    const auto source = getAttachment();
    // With nothing selected the index is -1, which is sent as the first item.
    const auto index = std::max(comboBox.getSelectedItemIndex(), 0);
    source->setValueAsCompleteGesture(valueOfItem(source->getParamData(), index, comboBox.getNumItems()));
}

} // namespace Orvanta::Core::Parameters
