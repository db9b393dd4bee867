#pragma once

#include "core/parameters/ParamData.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** The property under which a control built from a parameter id keeps that id. */
inline const juce::Identifier attachedParameterIdProperty { "COMPONENT_ATTACHED_PARAM_ID" };

/** The text that the text sliders show for a value: by the record's kind, through its converters. A choice beyond the
    list shows the bare index. */
juce::String textSliderValueText(double value, const Core::Parameters::ParamData* record);

/** Pixels for the whole range of a text slider: 50 a step, so that one step is a short flick; a narrow range gets a
    fixed distance. */
double textSliderDragDistance(const Core::Parameters::ParamData& record);

/** Draws the text centred in the medium face, as the text sliders do. */
void drawSliderText(juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour);
} // namespace Orvanta::UI::Components
