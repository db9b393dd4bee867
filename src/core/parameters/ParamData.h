#pragma once

#include "core/parameters/IdChoices.h"

#include <any>
#include <functional>

namespace Orvanta::Core::Parameters
{

/** Describes one parameter: what its value is, how it reads as text, whether the host sees it and what runs when it
    changes. Serves the processor's parameters and the properties of transforms and playback engines alike.

    A record is filled in on one thread and then handed on by value; its converters may be called from any thread.
*/
struct ParamData
{
    enum class Kind : std::int32_t
    {
        Bool,
        Int,
        Float,
        Choice,
        Id
    };

    /** A logarithmic range. Snapping keeps a value between the two proportions of the way along it. */
    static juce::NormalisableRange<float> generateFrequencyRange(float lowest, float highest, float lowestProportion,
                                                                 float highestProportion);

    /** An option's number lies in the first four bytes of its id, least significant first. */
    static int idToInt(const IdValue& id);
    static IdValue intToId(int number);

    static IdValue uuidToId(const juce::Uuid& uuid);

    /** A valueToText that cuts the value to an integer. */
    static juce::String wholeNumberText(float number, int maximumLength, const ParamData& record);

    /** The id of the first of idChoices with this text; all zero if there is none. */
    IdValue textToId(const juce::String& text) const;

    /** Empty for an id that is not among idChoices. */
    juce::String idToText(const IdValue& idToName) const;

    /** The indices of the choices. */
    juce::NormalisableRange<float> getChoiceRange() const;

    Kind kind = Kind::Float;

    /** Shown to the user and the host. */
    juce::String name {};

    /** Unique in the registry. For a parameter bound to a property, also that property's key. */
    juce::String id {};

    /** The unit, such as "dB". */
    juce::String label {};

    /** Of a Choice parameter, whose value is an index into them. */
    juce::StringArray choices {};

    /** Of an Id parameter. */
    IdChoices idChoices {};

    /** Of a Float or Int parameter. */
    juce::NormalisableRange<float> range {};

    float defaultValue = 0.0f;
    IdValue defaultId {};

    /** If not, the registry keeps it as a hidden value. */
    bool isHostParameter = true;

    /** False when a control stands for several objects whose values differ, and so has no one value to show. */
    bool showValueText = true;

    std::function<juce::String(float, int maximumLength, const ParamData&)> valueToText = defaultValueToText;
    std::function<float(const juce::String&)> textToValue = defaultTextToValue;
    std::function<juce::String(bool, int maximumLength)> boolToText = defaultBoolToText;
    std::function<bool(const juce::String&)> textToBool = defaultTextToBool;
    std::function<juce::String(int, int maximumLength, const ParamData&)> intToText = defaultIntToText;
    std::function<int(const juce::String&, const ParamData&)> textToInt = defaultTextToInt;

    // What the host is told about the parameter.
    bool isMeta = false;
    bool isAutomatable = true;
    int versionHint = 1;
    int category = 0;

    /** Run by the record's owner when the value changes. Either may be empty. */
    std::function<void(float)> onChange {};
    std::function<void(const IdValue&)> onIdChange {};

    // Between the parameter's value and its property's; see PropertyParameters.h. The first two may be empty.
    std::function<float(const std::any&)> anyToValue {};
    std::function<std::any(float)> valueToAny {};
    std::function<IdValue(const std::any&)> anyToId = [](const std::any&) { return IdValue {}; };
    std::function<std::any(const IdValue&)> idToAny = [](const IdValue&) { return std::any {}; };

    /** The current value, kept by the record's owner: idValue for an Id parameter, value for the other kinds. */
    float value = 0.0f;
    IdValue idValue {};

private:
    static juce::String defaultValueToText(float number, int maximumLength, const ParamData& record);
    static float defaultTextToValue(const juce::String& text);
    static juce::String defaultBoolToText(bool isOn, int maximumLength);
    static bool defaultTextToBool(const juce::String& text);
    static juce::String defaultIntToText(int number, int maximumLength, const ParamData& record);
    static int defaultTextToInt(const juce::String& text, const ParamData& record);
};

} // namespace Orvanta::Core::Parameters
