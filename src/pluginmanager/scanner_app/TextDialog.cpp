/*
 * Draws a card with one centred line of text and puts its button in the middle of the footer.
 * Painting and the check for a cut message share one layout, so the check judges the very glyphs
 * that would be drawn at the current size and font.
 */
#include "pluginmanager/scanner_app/TextDialog.h"

#include "pluginmanager/scanner_app/PanelStyle.h"

namespace Dialogs
{
using namespace Style;

TextDialog::TextDialog(const juce::Font& panelFont) : Panel(panelFont) {}

void TextDialog::paint(juce::Graphics& g)
{
    g.setColour(backgroundColour);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), cornerSize);

    // The panel underneath is nearly the same grey.
    g.setColour(outlineColour);
    // Half a pixel inwards, because a stroke is centred on its path and its outer half would
    // otherwise be clipped.
    g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(0.5f), cornerSize, 1.0f);

    g.setColour(textColour);
    layOutMessage().draw(g);
}

juce::GlyphArrangement TextDialog::layOutMessage() const
{
    constexpr int messageY = 3 * marginY;
    constexpr int maxLines = 1;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(font, message, marginX, messageY, static_cast<float>(getWidth() - 2 * marginX),
                         static_cast<float>(getLineHeight()), juce::Justification::centred, maxLines);
    return glyphs;
}

bool TextDialog::showsTheWholeMessage() const
{
    auto glyphs = layOutMessage();
    juce::String shown;

    for (int index = 0; index < glyphs.getNumGlyphs(); ++index)
        shown += glyphs.getGlyph(index).getCharacter();

    // Spaces are left out on both sides, so only visible characters count: a cut end, or dots put
    // in its place, makes the texts differ.
    return shown.removeCharacters(" ") == message.removeCharacters(" ");
}

void TextDialog::resized()
{
    leaveButton.setBounds(getFooterSlot(getWidth() / 2, juce::Justification::horizontallyCentred));
}
} // namespace Dialogs
