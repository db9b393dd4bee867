#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Orvanta::UI::Components
{
/** A text button drawn as a pill. Only pressing changes its look. Message thread only. */
class TextPillButton final : public juce::Button
{
public:
    explicit TextPillButton(const juce::String& text);

    /** Replaces the colours of the button's colour ids with a filled look. */
    void setColours(juce::Colour fill, juce::Colour outline, juce::Colour text);
    void setFontHeight(float height);

    void paintButton(juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    juce::String text;
    bool customColours = false;
    juce::Colour fillColour;
    juce::Colour outlineColour;
    juce::Colour textColour;
    std::optional<float> fontHeight;
};
} // namespace Orvanta::UI::Components
