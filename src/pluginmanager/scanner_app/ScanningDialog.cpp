#include "pluginmanager/scanner_app/ScanningDialog.h"

#include "platform/Product.h"
#include "pluginmanager/scanner_app/PanelStyle.h"

namespace Dialogs
{
using namespace Style;

ScanningDialog::ScanningDialog(const juce::Font& panelFont) : Panel(panelFont)
{
    setOpaque(true);
}

void ScanningDialog::paint(juce::Graphics& g)
{
    constexpr int maxLines = 4;
    constexpr float gapBelowBar = 2.5f * spacing;
    constexpr float smallFontScale = 0.8f;

    const juce::Rectangle line(marginX, marginY, getWidth() - 2 * marginX, getLineHeight());
    const float barY = static_cast<float>(leaveButton.getY() - barHeight) - gapBelowBar;

    g.fillAll(backgroundColour);
    g.setFont(font);
    g.setColour(textColour);
    g.drawFittedText(getHeadline(), line, juce::Justification::centredTop, maxLines);

    paintBar(g, line.withHeight(barHeight).toFloat().withY(barY));

    if (formatName.isNotEmpty())
    {
        g.setFont(font.withHeight(font.getHeight() * smallFontScale));
        g.setColour(textColour.withAlpha(secondaryAlpha));
        g.drawText(fileName, line.withBottomY(static_cast<int>(barY)), juce::Justification::centredTop);
    }
}

void ScanningDialog::resized()
{
    leaveButton.setBounds(getFooterSlot(getWidth() / 4, juce::Justification::horizontallyCentred));
}

juce::String ScanningDialog::getHeadline() const
{
    if (formatName.isEmpty())
        return "Waiting to start scan...";

    return "Please wait while " + juce::String(Orvanta::Platform::productName) + " scans your " + formatName
           + " plugins.";
}

void ScanningDialog::paintBar(juce::Graphics& g, juce::Rectangle<float> bar) const
{
    constexpr float trackAlpha = 0.2f;

    juce::Path track;
    track.addRoundedRectangle(bar, cornerSize);
    g.setColour(accentColour.withAlpha(trackAlpha));
    g.fillPath(track);

    const juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(track);
    g.setColour(accentColour);
    g.fillRect(bar.withWidth(bar.getWidth() * progress));
}
} // namespace Dialogs
