/*
 * Lays out and paints a one-line notice with two buttons, whose clicks go straight to the
 * callbacks given at construction; the banner neither hides itself nor changes the mute.
 */
#include "Orvanta/standalone/MutedInputBanner.h"

#include "ui/style/Palette.h"

namespace Orvanta::Standalone
{
namespace Palette = UI::Style::Palette;

MutedInputBanner::MutedInputBanner(std::function<void()> openSettings, std::function<void()> close)
{
    // Opaque spares JUCE painting what lies behind, so paint() must cover the whole area.
    setOpaque(true);
    message.setColour(juce::Label::textColourId, Palette::whiteAt90);
    settingsButton.onClick = std::move(openSettings);
    closeButton.onClick = std::move(close);

    addAndMakeVisible(message);
    addAndMakeVisible(settingsButton);
    addAndMakeVisible(closeButton);
}

void MutedInputBanner::paint(juce::Graphics& g)
{
    g.fillAll(Palette::grey1A);
    g.setColour(Palette::grey1A.brighter(0.1f));
    g.fillRect(getLocalBounds().removeFromBottom(1));
}

void MutedInputBanner::resized()
{
    constexpr int margin = 5;
    constexpr int buttonWidth = 70;
    constexpr int buttonGap = 10;

    auto area = getLocalBounds().reduced(margin);
    // Cut from the right: in a banner 600 wide, Close takes x 525 to 595 and Settings 445 to 515.
    closeButton.setBounds(area.removeFromRight(buttonWidth));
    message.setBounds(area);
    area.removeFromRight(buttonGap);
    settingsButton.setBounds(area.removeFromRight(buttonWidth));
}
} // namespace Orvanta::Standalone
