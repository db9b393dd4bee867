#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Dialogs
{
/** The flat, dark look of the scanner's buttons, folder fields and menus. Message thread only. */
class ButtonLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    explicit ButtonLookAndFeel(const juce::Font& panelFont);

    /** The panels' colours as a scheme for JUCE's stock widgets. */
    static ColourScheme getPanelColourScheme();

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour&, bool isOver, bool isDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int) override { return font; }

    void fillTextEditorBackground(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline(juce::Graphics&, int, int, juce::TextEditor&) override {}

    void drawPopupMenuBackground(juce::Graphics&, int, int) override;
    juce::Font getPopupMenuFont() override { return font; }

private:
    juce::Font font;
};
} // namespace Dialogs
