#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** The "+" pad after the last chord of a row. Its owner gives it its click action: append an empty chord and open it
    for editing. Message thread only. */
class AddChordButton final : public juce::Button
{
public:
    enum class Style
    {
        /** A dashed teal outline around the icon, as on the main track. */
        outlined = 0,

        /** The icon alone, as in the sketch lanes. */
        iconOnly = 1
    };

    explicit AddChordButton(Style style);

    Style getStyle() const { return style; }

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    const Style style;
    juce::Image icon;
};
} // namespace Orvanta::UI::Components
