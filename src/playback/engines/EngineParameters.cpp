#include "playback/engines/EngineParameters.h"

#include "core/parameters/PropertyParameters.h"

namespace Orvanta::Playback::EngineParameters
{
namespace
{
using Core::Parameters::ParamData;
using ParamType = EngineKeys::ParamType;
using Range = juce::NormalisableRange<float>;
using ToText = juce::String (*)(float value);

juce::String plusIfPositive(float value)
{
    return value > 0.0f ? "+" : "";
}

juce::String inUnitOrThousands(float value, const char* unit, const char* thousandsUnit)
{
    constexpr float thousand = 1000.0f;

    return value >= thousand ? juce::String(value / thousand, 1) + thousandsUnit
                             : juce::String(static_cast<int>(value)) + unit;
}

juce::String decibelText(float value)
{
    return plusIfPositive(value) + juce::String(value, 1) + "dB";
}

juce::String percentText(float value)
{
    return juce::String(static_cast<int>(value)) + "%";
}

juce::String panText(float value)
{
    return plusIfPositive(value) + percentText(value);
}

juce::String timeText(float milliseconds)
{
    return inUnitOrThousands(milliseconds, "ms", "s");
}

juce::String frequencyText(float hertz)
{
    return inUnitOrThousands(hertz, "Hz", "kHz");
}

Range centredOn(float centre, Range range)
{
    range.setSkewForCentre(centre);
    return range;
}

ParamData makeSwitch(const juce::String& id, const char* name, bool isOnAtFirst)
{
    return Core::Parameters::makeFloatParameter(id, name, { 0.0f, 1.0f, 1.0f }, toSwitchValue(isOnAtFirst));
}

ParamData makeControl(ParamType type, const char* name, const char* label, const Range& range, float defaultValue,
                      ToText toText)
{
    auto record = Core::Parameters::makeFloatParameter(EngineKeys::getParamId(type), name, range, defaultValue);
    record.label = label;
    record.valueToText = [toText](float value, int, const ParamData&) { return toText(value); };
    return record;
}

Records makeRecords()
{
    const Range percent { 0.0f, 100.0f, 1.0f };
    const auto volume = centredOn(0.0f, { -96.0f, 12.0f, 0.1f });
    const auto shortTime = centredOn(100.0f, { 0.0f, 1000.0f, 1.0f });
    const auto longTime = centredOn(1000.0f, { 1.0f, 10000.0f, 1.0f });
    const auto audibleFrequency = ParamData::generateFrequencyRange(20.0f, 20000.0f, 0.0f, 1.0f);

    return {
        makeControl(ParamType::volume, "Volume", "dB", volume, 0.0f, decibelText),
        makeControl(ParamType::pan, "Pan", "%", { -100.0f, 100.0f, 1.0f }, 0.0f, panText),
        makeSwitch(EngineKeys::getParamId(ParamType::solo), "Solo", false),
        makeSwitch(EngineKeys::getParamId(ParamType::mute), "Mute", false),
        makeSwitch(EngineKeys::getParamId(ParamType::powered), "Powered", true),
        makeControl(ParamType::attack, "Attack", "ms", shortTime, 0.0f, timeText),
        makeControl(ParamType::decay, "Decay", "ms", shortTime, 0.0f, timeText),
        makeControl(ParamType::sustain, "Sustain", "%", percent, 100.0f, percentText),
        makeControl(ParamType::release, "Release", "ms", longTime, 10.0f, timeText),
        makeControl(ParamType::cutoff, "Cutoff", "hz", audibleFrequency, 20000.0f, frequencyText),
        makeControl(ParamType::reverb, "Reverb", "%", percent, 25.0f, percentText),
        makeControl(ParamType::delay, "Delay", "%", percent, 0.0f, percentText),
    };
}
} // namespace

const Records& getRecords()
{
    static const auto records = makeRecords();
    return records;
}

ParamData makeInsertPoweredRecord(int slot)
{
    return makeSwitch(EngineKeys::getInsertParamId(EngineKeys::InsertParamType::powered, slot), "Insert Powered", true);
}
} // namespace Orvanta::Playback::EngineParameters
