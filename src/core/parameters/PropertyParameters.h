#pragma once

#include "core/parameters/ParamData.h"

/** Records for parameters that stand for a model property, complete with the converters to and from the property's
    type. The key is the parameter's id; a property that holds another type reads as zero.
*/
namespace Orvanta::Core::Parameters
{

ParamData makeBoolParameter(const juce::String& key, const juce::String& name, bool defaultValue);

ParamData makeIntParameter(const juce::String& key, const juce::String& name, int lowest, int highest,
                           int defaultValue);

ParamData makeFloatParameter(const juce::String& key, const juce::String& name,
                             const juce::NormalisableRange<float>& range, float defaultValue);

/** A Bool parameter that also has a text for each state, for the controls that list them. */
ParamData makeSwitchParameter(const juce::String& key, const juce::String& name, bool defaultValue,
                              const juce::StringArray& stateTexts = { "Off", "On" });

ParamData makeChoiceParameter(const juce::String& key, const juce::String& name, const juce::StringArray& choices,
                              int defaultIndex);

/** An Id parameter whose property is an int: the number of the chosen option. */
ParamData makeOptionParameter(const juce::String& key, const juce::String& name, IdChoices options, int defaultOption);

/** An Id parameter whose property is the uuid of the chosen option. */
ParamData makeUuidParameter(const juce::String& key, const juce::String& name, IdChoices options,
                            const juce::Uuid& defaultOption);

} // namespace Orvanta::Core::Parameters
