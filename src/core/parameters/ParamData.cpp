/*
 * Turns parameter values into other forms and back: frequencies into proportions of a logarithmic
 * range, numbers into ids, and values into text. The default converters at the end are what a new
 * record's function members start with, so a record replaces just those it needs to differ.
 */
#include "core/parameters/ParamData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvanta::Core::Parameters
{

namespace
{

float frequencyAt(float lowest, float highest, float proportion)
{
    return lowest * std::exp2(std::log2(highest / lowest) * proportion);
}

// The inverse of frequencyAt: 640 gives 5 / 10 = 0.5. Clamping first keeps zero and negative
// frequencies out of the logarithm; equal ends would make the divisor zero.
float proportionOf(float lowest, float highest, float frequency)
{
    return std::log2(std::clamp(frequency, lowest, highest) / lowest) / std::log2(highest / lowest);
}

} // namespace

juce::NormalisableRange<float> ParamData::generateFrequencyRange(float lowest, float highest, float lowestProportion,
                                                                 float highestProportion)
{
    const auto snap = [lowestProportion, highestProportion](float start, float end, float frequency)
    {
        const auto proportion = proportionOf(start, end, frequency);
        // With 0.1 to 0.9 of the way from 20 to 20480, a frequency of 20 has proportion 0, is
        // raised to 0.1 and snaps to 40. One beyond the end has proportion 1, so where 1 is legal
        // only the outer clamp brings it back.
        const auto legal = std::clamp(proportion, lowestProportion, highestProportion);

        // The way through the logarithm and back would move a legal value by a rounding error.
        return std::clamp(legal == proportion ? frequency : frequencyAt(start, end, legal), start, end);
    };

    return { lowest, highest, frequencyAt, proportionOf, snap };
}

int ParamData::idToInt(const IdValue& id)
{
    return static_cast<int>(juce::ByteOrder::littleEndianInt(id.data()));
}

IdValue ParamData::intToId(int number)
{
    // Puts the low byte first in memory on any platform, as idToInt expects: 300 becomes the bytes
    // 44, 1, 0, 0.
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian(static_cast<juce::uint32>(number));

    IdValue result {};
    std::memcpy(result.data(), &littleEndian, sizeof(littleEndian));
    return result;
}

IdValue ParamData::uuidToId(const juce::Uuid& uuid)
{
    IdValue id;
    std::copy_n(uuid.getRawData(), id.size(), id.begin());
    return id;
}

juce::String ParamData::wholeNumberText(float number, int, const ParamData& record)
{
    return juce::String(truncateToInt(number)) + record.label;
}

IdValue ParamData::textToId(const juce::String& text) const
{
    const auto all = idChoices.getAll();
    const auto found = std::ranges::find(all, text, &IdChoice::text);
    return found != all.end() ? found->id : IdValue {};
}

juce::String ParamData::idToText(const IdValue& idToName) const
{
    const auto index = idChoices.indexOf(idToName);
    return index ? idChoices.getAll()[static_cast<std::size_t>(*index)].text : juce::String();
}

juce::NormalisableRange<float> ParamData::getChoiceRange() const
{
    // A range may not be empty, even for a single choice.
    return { 0.0f, static_cast<float>(std::max(choices.size() - 1, 1)), 1.0f };
}

juce::String ParamData::defaultValueToText(float number, int, const ParamData& record)
{
    return juce::String(number, 1) + record.label;
}

float ParamData::defaultTextToValue(const juce::String& text)
{
    return text.getFloatValue();
}

juce::String ParamData::defaultBoolToText(bool isOn, int)
{
    return isOn ? "On" : "Off";
}

bool ParamData::defaultTextToBool(const juce::String& text)
{
    return text.equalsIgnoreCase("On") || text.equalsIgnoreCase("Y");
}

juce::String ParamData::defaultIntToText(int number, int, const ParamData& record)
{
    // A number past the last choice falls through to plain digits.
    if (record.kind == Kind::Choice && number < record.choices.size())
        return record.choices[number];

    return juce::String(number);
}

int ParamData::defaultTextToInt(const juce::String& text, const ParamData& record)
{
    // A choice's text wins over its reading as a number: with the choices "4" and "8", the text
    // "8" gives index 1. Text that matches none is read as a number, which is not held to the
    // list.
    const auto index = record.kind == Kind::Choice ? record.choices.indexOf(text) : -1;
    return index >= 0 ? index : text.getIntValue();
}

} // namespace Orvanta::Core::Parameters
