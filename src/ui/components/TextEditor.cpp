/*
 * Configures JUCE's text editor as a one-line field and paints the outline and placeholder over
 * its children, where the editor's own content lies.
 */
#include "ui/components/TextEditor.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/style/TextFields.h"

namespace Orvanta::UI::Components
{
namespace
{
constexpr int placeholderIndent = 12;
} // namespace

TextEditor::TextEditor(const juce::String& componentName, const juce::String& placeholder)
    : juce::TextEditor(componentName), placeholderText(placeholder)
{
    setReadOnly(false);
    setMultiLine(false, false);
    setIndents(placeholderIndent, 0);
    setJustification(juce::Justification::centredLeft);
    Style::applyTextFieldColours(*this);
}

void TextEditor::paintOverChildren(juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The placeholder goes as soon as the field takes the focus, before anything is typed.
    if (isEmpty() && !hasKeyboardFocus(false))
    {
        g.setColour(Style::Palette::whiteAt45);
        g.setFont(Style::getMediumTypeface().withPointHeight(12.0f));
        g.drawText(placeholderText, juce::Rectangle<int>(placeholderIndent, 0, std::max(w - placeholderIndent, 0), h),
                   juce::Justification::centredLeft, true);
    }

    g.setColour(Style::Palette::whiteAt10);
    // The half-pixel inset keeps the 1-pixel stroke inside the bounds. Half the height as corner
    // makes the ends semicircles: 12 for a field 24 high.
    g.drawRoundedRectangle(0.5f, 0.5f, static_cast<float>(std::max(w - 1, 0)), static_cast<float>(std::max(h - 1, 0)),
                           static_cast<float>(h) / 2.0f, 1.0f);
}
} // namespace Orvanta::UI::Components
