#include "pluginmanager/scanner_app/ButtonLookAndFeel.h"

#include "pluginmanager/scanner_app/PanelStyle.h"

namespace Dialogs
{
ButtonLookAndFeel::ButtonLookAndFeel(const juce::Font& panelFont)
    : LookAndFeel_V4(getPanelColourScheme()), font(panelFont)
{
    setColour(juce::ToggleButton::tickColourId, Style::accentColour);
}

juce::LookAndFeel_V4::ColourScheme ButtonLookAndFeel::getPanelColourScheme()
{
    auto scheme = getDarkColourScheme();
    scheme.setUIColour(ColourScheme::windowBackground, Style::backgroundColour);
    scheme.setUIColour(ColourScheme::widgetBackground, Style::buttonColour);
    scheme.setUIColour(ColourScheme::menuBackground, Style::backgroundColour);
    scheme.setUIColour(ColourScheme::outline, Style::outlineColour);
    scheme.setUIColour(ColourScheme::defaultText, Style::textColour);
    scheme.setUIColour(ColourScheme::defaultFill, Style::crossColour);
    scheme.setUIColour(ColourScheme::highlightedFill, Style::crossColour);
    return scheme;
}

void ButtonLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isOver,
                                             bool isDown)
{
    constexpr float hoverDarkening = 0.4f;
    const auto colour = button.findColour(juce::TextButton::buttonColourId);

    g.setColour(isOver && !isDown ? colour.darker(hoverDarkening) : colour);
    g.fillRoundedRectangle(button.getLocalBounds().toFloat(), Style::cornerSize);
}

void ButtonLookAndFeel::fillTextEditorBackground(juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    constexpr float lineThickness = 0.5f;
    const auto bounds = juce::Rectangle(width, height).toFloat();

    g.setColour(Style::outlineColour);
    g.drawRoundedRectangle(bounds.reduced(1.0f), bounds.getHeight() / 2.0f, lineThickness);
}

void ButtonLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(Style::backgroundColour);
}
} // namespace Dialogs
