/*
 * Gives a slider the parameter's text functions, default and range, then carries values both ways.
 * A value from the attachment is set inside whileUpdating(), where sliderValueChanged() ignores
 * the slider's own report of it. The user's edits go out under the same mark, and drags open and
 * close the attachment's gesture around them.
 */
#include "core/parameters/controls/SliderAttachment.h"

namespace Orvanta::Core::Parameters
{

namespace
{

/** The functions keep a copy of the record, because the slider outlives its attachment. */
void installTextFunctions(juce::Slider& slider, const ParamData& record)
{
    switch (record.kind)
    {
        case ParamData::Kind::Float:
            slider.valueFromTextFunction = record.textToValue;
            slider.textFromValueFunction = [record](double value)
            { return record.valueToText(static_cast<float>(value), 0, record); };
            break;

        case ParamData::Kind::Choice:
            slider.valueFromTextFunction = [record](const juce::String& text)
            { return record.textToInt(text, record); };
            slider.textFromValueFunction = [record](double value)
            { return record.intToText(static_cast<int>(value), 0, record); };
            break;

        case ParamData::Kind::Bool:
            slider.valueFromTextFunction = record.textToBool;
            slider.textFromValueFunction = [toText = record.boolToText](double value)
            { return toText(value != 0.0, 0); };
            break;

        // These kinds keep the text conversion that the slider already has.
        case ParamData::Kind::Int:
        case ParamData::Kind::Id:
            break;
    }
}

/** Works in single precision, so that the slider takes exactly the values that the parameter does. */
juce::NormalisableRange<double> toSliderRange(const juce::NormalisableRange<float>& range)
{
    using Range = juce::NormalisableRange<float>;

    // Wraps one conversion of the float range. JUCE passes the current ends with the value, and
    // they are written into the lambda's own copy first, which is why it is mutable.
    const auto adapt = [&range](auto conversion)
    {
        return [copy = range, conversion](double start, double end, double value) mutable
        {
            copy.start = static_cast<float>(start);
            copy.end = static_cast<float>(end);
            return static_cast<double>((copy.*conversion)(static_cast<float>(value)));
        };
    };

    juce::NormalisableRange<double> result(range.start, range.end, adapt(&Range::convertFrom0to1),
                                           adapt(&Range::convertTo0to1), adapt(&Range::snapToLegalValue));
    // The constructor that takes functions leaves these three at their defaults. The slider works
    // out its decimal places from the interval: 0.25 gives two.
    result.interval = range.interval;
    result.skew = range.skew;
    result.symmetricSkew = range.symmetricSkew;
    return result;
}

} // namespace

SliderAttachment::SliderAttachment(ParameterManager& manager, const juce::String& parameterId, juce::Slider& control)
    : SliderAttachment(attachTo(manager, parameterId), control)
{
}

SliderAttachment::SliderAttachment(std::shared_ptr<IAttachment> source, juce::Slider& control)
    : ControlAttachment(std::move(source)), slider(control)
{
    const auto& record = getAttachment()->getParamData();
    installTextFunctions(slider, record);
    slider.setDoubleClickReturnValue(true, record.defaultValue);
    slider.setNormalisableRange(toSliderRange(record.range));

    // The base class has already registered this object as an observer, so the first value arrives
    // through onAttachmentParameterChanged().
    getAttachment()->sendInitialUpdate();
    // The slider's setValue() does nothing when the value is the one it already holds, so the text
    // and the hook are brought up to date here in either case.
    slider.updateText();
    slider.valueChanged();
    // Added last, so that setting the range and the first value is not taken for an edit.
    slider.addListener(this);
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener(this);

    // A view that goes while its knob is held hears no end of the drag, and the gesture must not stay open.
    if (dragging)
        getAttachment()->endGesture();
}

void SliderAttachment::onAttachmentParameterChanged(IAttachment&, float value, bool)
{
    // The notification must be synchronous: a later one would find the mark gone and be sent back
    // as an edit.
    whileUpdating([&] { slider.setValue(value, juce::sendNotificationSync); });
}

void SliderAttachment::sliderValueChanged(juce::Slider*)
{
    // If the attachment answers with a changed value, the slider takes it in a nested update, and
    // that change is not sent out again.
    if (!isUpdating())
        whileUpdating([this] { getAttachment()->setValue(static_cast<float>(slider.getValue())); });
}

void SliderAttachment::sliderDragStarted(juce::Slider*)
{
    dragging = true;
    getAttachment()->beginGesture();
}

void SliderAttachment::sliderDragEnded(juce::Slider*)
{
    // Cleared before the call, so that if ending the gesture destroys this object, the destructor
    // does not end it a second time.
    dragging = false;
    getAttachment()->endGesture();
}

} // namespace Orvanta::Core::Parameters
