#include "pluginmanager/scanner_app/TextDialog.h"

#include "pluginmanager/scanner_app/PanelStyle.h"

namespace Dialogs
{
using namespace Style;

TextDialog::TextDialog(const juce::Font& panelFont) : Panel(panelFont) {}

void TextDialog::paint(juce::Graphics& g)
{
    constexpr int messageY = 3 * marginY;

    g.setColour(backgroundColour);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), cornerSize);

    // The panel underneath is nearly the same grey.
    g.setColour(outlineColour);
    g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(0.5f), cornerSize, 1.0f);

    g.setFont(font);
    g.setColour(textColour);
    g.drawFittedText(message, marginX, messageY, getWidth() - 2 * marginX, getLineHeight(),
                     juce::Justification::centred, 1);
}

void TextDialog::resized()
{
    leaveButton.setBounds(getFooterSlot(getWidth() / 2, juce::Justification::horizontallyCentred));
}
} // namespace Dialogs
