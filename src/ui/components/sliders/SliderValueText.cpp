/*
 * Turns a parameter's value into slider text, derives a drag length from its range and draws the
 * text. No state is kept: each result depends only on the arguments passed in.
 */
#include "ui/components/sliders/SliderValueText.h"

#include "ui/style/Fonts.h"

namespace Orvanta::UI::Components
{
namespace
{
using Kind = Core::Parameters::ParamData::Kind;

constexpr double pixelsPerStep = 50.0;
constexpr double narrowRangeDistance = 700.0;
constexpr float textHeight = 12.0f;
} // namespace

juce::String textSliderValueText(double value, const Core::Parameters::ParamData* record)
{
    const auto whole = Core::Parameters::truncateToInt(static_cast<float>(value));
    // Without a record there is no converter to ask, so the fraction is dropped: 2.7 shows as 2.
    if (record == nullptr)
        return juce::String(whole);

    switch (record->kind)
    {
        case Kind::Bool:
            return record->boolToText(value != 0.0, 0);
        case Kind::Choice:
            // The index is checked before the lookup: of three choices, 2 gives the last text and
            // 3 gives the number 3.
            return whole >= 0 && whole < record->choices.size() ? record->choices[whole] : juce::String(whole);
        case Kind::Float:
            return record->valueToText(static_cast<float>(value), 0, *record);
        case Kind::Int:
            return record->intToText(juce::roundToInt(value), 0, *record);
        case Kind::Id:
            break;
    }
    return juce::String(whole);
}

double textSliderDragDistance(const Core::Parameters::ParamData& record)
{
    // A range of 0 to 12 gives 12 steps and 600 pixels; 0 to 0.4 rounds to no step and takes the
    // fixed 700.
    const auto steps = juce::roundToInt(record.range.end - record.range.start);
    return steps > 0 ? pixelsPerStep * steps : narrowRangeDistance;
}

void drawSliderText(juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour)
{
    g.setColour(colour);
    g.setFont(Style::getMediumTypeface().withPointHeight(textHeight));
    g.drawText(text, area, juce::Justification::centred, true);
}
} // namespace Orvanta::UI::Components
