/*
 * Builds records whose converters carry a value between a model property, held in a std::any, and
 * the parameter's float or id. The number kinds go through makeParameter, whose template type,
 * deduced from the default, fixes the type that the property must hold. The callers then add a
 * range, texts or id converters to the record it returns. A uuid has no float form, so its record
 * is built separately.
 */
#include "core/parameters/PropertyParameters.h"

namespace Orvanta::Core::Parameters
{

namespace
{

template <typename T>
T heldOrZero(const std::any& property)
{
    // The pointer form of any_cast gives null for an empty any or another type, where the value
    // form would throw. Nothing is converted: an int held for a float parameter reads as 0.
    const auto* held = std::any_cast<T>(&property);
    return held != nullptr ? *held : T {};
}

template <typename T>
ParamData makeParameter(ParamData::Kind kind, const juce::String& key, const juce::String& name, T defaultValue)
{
    // The cast back to T cuts an int toward zero, 2.9 to 2, and turns a bool true for any float
    // but zero, even 0.3.
    return { .kind = kind,
             .name = name,
             .id = key,
             .defaultValue = static_cast<float>(defaultValue),
             .anyToValue = [](const std::any& property) { return static_cast<float>(heldOrZero<T>(property)); },
             .valueToAny = [](float value) { return std::any(static_cast<T>(value)); } };
}

} // namespace

ParamData makeBoolParameter(const juce::String& key, const juce::String& name, bool defaultValue)
{
    return makeParameter(ParamData::Kind::Bool, key, name, defaultValue);
}

ParamData makeIntParameter(const juce::String& key, const juce::String& name, int lowest, int highest, int defaultValue)
{
    auto record = makeParameter(ParamData::Kind::Int, key, name, defaultValue);
    // The interval of 1 makes values snap to whole numbers: from 0 to 10, 3.4 becomes 3.
    record.range = { static_cast<float>(lowest), static_cast<float>(highest), 1.0f };
    return record;
}

ParamData makeFloatParameter(const juce::String& key, const juce::String& name,
                             const juce::NormalisableRange<float>& range, float defaultValue)
{
    auto record = makeParameter(ParamData::Kind::Float, key, name, defaultValue);
    record.range = range;
    return record;
}

ParamData makeSwitchParameter(const juce::String& key, const juce::String& name, bool defaultValue,
                              const juce::StringArray& stateTexts)
{
    auto record = makeBoolParameter(key, name, defaultValue);
    record.choices = stateTexts;
    return record;
}

ParamData makeChoiceParameter(const juce::String& key, const juce::String& name, const juce::StringArray& choices,
                              int defaultIndex)
{
    // The default is an int, so the property must hold the index of the choice, not its text.
    auto record = makeParameter(ParamData::Kind::Choice, key, name, defaultIndex);
    record.choices = choices;
    // Only after the choices are set, since the range is that of their indices.
    record.range = record.getChoiceRange();
    return record;
}

ParamData makeOptionParameter(const juce::String& key, const juce::String& name, IdChoices options, int defaultOption)
{
    // Both the float converters made here and the id converters below read the same int property,
    // and defaultValue and defaultId stand for the same option.
    auto record = makeParameter(ParamData::Kind::Id, key, name, defaultOption);
    record.idChoices = std::move(options);
    record.defaultId = ParamData::intToId(defaultOption);
    record.anyToId = [](const std::any& property) { return ParamData::intToId(heldOrZero<int>(property)); };
    record.idToAny = [](const IdValue& id) { return std::any(ParamData::idToInt(id)); };
    return record;
}

ParamData makeUuidParameter(const juce::String& key, const juce::String& name, IdChoices options,
                            const juce::Uuid& defaultOption)
{
    const auto propertyToId = [](const std::any& property)
    {
        const auto* uuid = std::any_cast<juce::Uuid>(&property);
        return uuid != nullptr ? ParamData::uuidToId(*uuid) : IdValue {};
    };

    // juce::Uuid copies 16 bytes from the pointer, so an id must hold at least that many. No float
    // converter is set: the value travels as an id alone.
    return { .kind = ParamData::Kind::Id,
             .name = name,
             .id = key,
             .idChoices = std::move(options),
             .defaultId = ParamData::uuidToId(defaultOption),
             .anyToId = propertyToId,
             .idToAny = [](const IdValue& id) { return std::any(juce::Uuid(id.data())); } };
}

} // namespace Orvanta::Core::Parameters
