/*
 * Paints a text button with fully rounded ends in one of two looks. By default it is an outline
 * whose colours come from the TextButton colour ids set in the constructor; once setColours has
 * been called, it is filled and uses the three stored colours. A height given to setFontHeight
 * applies to both looks.
 */
#include "ui/components/controls/TextPillButton.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace
{
constexpr float customFontHeight = 15.0f;
constexpr float plainFontHeight = 12.0f;
constexpr float restingTextAlpha = 0.85f;
} // namespace

TextPillButton::TextPillButton(const juce::String& buttonText) : juce::Button(buttonText), text(buttonText)
{
    setButtonText(buttonText);
    setWantsKeyboardFocus(false);
    // Makes JUCE repaint the button when its state changes, without which the pressed text colour
    // would not appear.
    setRepaintsOnMouseActivity(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setColour(juce::TextButton::buttonColourId, Style::Palette::whiteAt20);
    setColour(juce::TextButton::textColourOnId, Style::Palette::whiteAt90);
    setColour(juce::TextButton::textColourOffId, Style::Palette::whiteAt45);
}

// Switches the look for good: no method here sets customColours back.
void TextPillButton::setColours(juce::Colour fill, juce::Colour outline, juce::Colour textToUse)
{
    customColours = true;
    fillColour = fill;
    outlineColour = outline;
    textColour = textToUse;
    repaint();
}

void TextPillButton::setFontHeight(float height)
{
    fontHeight = height;
    repaint();
}

void TextPillButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    // The half-pixel inset puts the one-pixel outline exactly on the outermost pixels. An 80 by 24
    // button gets a shape of 79 by 23 with a corner radius of 11.5.
    const juce::Rectangle<float> r(0.5f, 0.5f, std::max((float) getWidth() - 1.0f, 0.0f),
                                   std::max((float) getHeight() - 1.0f, 0.0f));
    const auto corner = r.getHeight() / 2.0f;

    juce::Colour colour;
    float height = 0.0f;

    if (customColours)
    {
        g.setColour(fillColour);
        g.fillRoundedRectangle(r, corner);
        g.setColour(outlineColour);
        g.drawRoundedRectangle(r, corner, 1.0f);
        // withAlpha replaces the colour's own alpha, so a translucent text colour shows as given
        // only while pressed.
        colour = isButtonDown ? textColour : textColour.withAlpha(restingTextAlpha);
        height = fontHeight.value_or(customFontHeight);
    }
    else
    {
        g.setColour(findColour(juce::TextButton::buttonColourId));
        g.drawRoundedRectangle(r, corner, 1.0f);
        colour = findColour(isButtonDown ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
        height = fontHeight.value_or(plainFontHeight);
    }

    g.setColour(colour);
    g.setFont(Style::getMediumTypeface().withPointHeight(height));
    g.drawText(text, getLocalBounds(), juce::Justification::centred, true);
}
} // namespace Orvanta::UI::Components
