/*
 * Turns a parameter record into the JUCE parameter object that suits its kind. makeHostParameter()
 * picks the class, and the helpers above it build the matching attributes: commonAttributes()
 * fills in what the kinds share, and the others add the conversions between value and text.
 */
#include "core/parameters/HostParameters.h"

namespace Orvanta::Core::Parameters
{

namespace
{

template <typename Attributes>
Attributes commonAttributes(const ParamData& record)
{
    return Attributes()
        .withLabel(record.label)
        .withAutomatable(record.isAutomatable)
        .withMeta(record.isMeta)
        .withCategory(static_cast<juce::AudioProcessorParameter::Category>(record.category));
}

juce::AudioParameterBoolAttributes boolAttributes(const ParamData& record)
{
    return commonAttributes<juce::AudioParameterBoolAttributes>(record)
        .withStringFromValueFunction(record.boolToText)
        .withValueFromStringFunction(record.textToBool);
}

// Serves both whole numbers and choices, since a choice's value is its index. The lambdas hold
// their own copy of the record, because the parameter goes on calling them after the caller's
// reference may have ended.
template <typename Attributes>
Attributes integerAttributes(const ParamData& record)
{
    return commonAttributes<Attributes>(record)
        .withStringFromValueFunction([record](int value, int length)
                                     { return record.intToText(value, length, record); })
        .withValueFromStringFunction([record](const juce::String& text) { return record.textToInt(text, record); });
}

juce::AudioProcessorValueTreeStateParameterAttributes floatAttributes(const ParamData& record)
{
    return commonAttributes<juce::AudioProcessorValueTreeStateParameterAttributes>(record)
        .withStringFromValueFunction([record](float value, int length)
                                     { return record.valueToText(value, length, record); })
        .withValueFromStringFunction(record.textToValue);
}

} // namespace

std::unique_ptr<juce::RangedAudioParameter> makeHostParameter(const ParamData& record)
{
    const juce::ParameterID id { record.id, record.versionHint };

    switch (record.kind)
    {
        case ParamData::Kind::Bool:
            // Any default other than zero means on.
            return std::make_unique<juce::AudioParameterBool>(id, record.name, record.defaultValue != 0.0f,
                                                              boolAttributes(record));

        case ParamData::Kind::Int:
            // Only the two ends of the range are passed on, and both are included: 0 to 12 offers
            // 13 values. The Float case hands over the whole range object.
            return std::make_unique<juce::AudioParameterInt>(
                id, record.name, truncateToInt(record.range.start), truncateToInt(record.range.end),
                truncateToInt(record.defaultValue), integerAttributes<juce::AudioParameterIntAttributes>(record));

        case ParamData::Kind::Float:
            return std::make_unique<juce::AudioProcessorValueTreeState::Parameter>(
                id, record.name, record.range, record.defaultValue, floatAttributes(record));

        case ParamData::Kind::Choice:
            // The default is a position in the choices, counted from 0.
            return std::make_unique<juce::AudioParameterChoice>(
                id, record.name, record.choices, truncateToInt(record.defaultValue),
                integerAttributes<juce::AudioParameterChoiceAttributes>(record));

        case ParamData::Kind::Id:
            break;
    }

    // Reached for the kind Id, so a caller must check for null before it uses the result.
    return nullptr;
}

} // namespace Orvanta::Core::Parameters
