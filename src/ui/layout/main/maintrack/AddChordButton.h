#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** The "+" pad after the last chord of a row. Its owner gives it its click action. Message thread only. */
class AddChordButton final : public juce::Button
{
public:
    enum class Kind
    {
        /** A dashed teal outline around the icon, on the main track. */
        outlined = 0,
        /** The icon alone, on the sketch lanes. */
        iconOnly = 1
    };

    explicit AddChordButton(Kind kind);

    Kind getStyle() const { return style; }

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    const Kind style;
    juce::Image icon;
};
} // namespace Orvanta::UI::Components
