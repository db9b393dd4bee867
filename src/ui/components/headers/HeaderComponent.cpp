/*
 * Sets up the strip's child components in the constructor and places them in resized; the setters
 * only hand the title, picture and background style on to those children.
 */
#include "ui/components/headers/HeaderComponent.h"

#include "ui/base/Labels.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace
{
constexpr float titleHeight = 15.0f;
constexpr float captionHeight = 12.0f;
constexpr int initialStyle = 0;
} // namespace

HeaderComponent::HeaderComponent(Plugin::PluginAudioProcessor& processor, Bind::Zone zone)
    : playToggle(processor, PlayToggle::Style::outlined), linkToggle(processor, zone)
{
    namespace Palette = Style::Palette;

    background.setStyle(initialStyle);
    // The background goes in first, so that the children added after it are drawn on top of it.
    addAndMakeVisible(background);
    addAndMakeVisible(icon);
    Utility::addLeftLabel(*this, title, Palette::whiteAt90, "NO TITLE SET", titleHeight);
    addAndMakeVisible(playToggle);
    Utility::addLeftLabel(*this, caption, Palette::whiteAt45, "Semi", captionHeight);
    addAndMakeVisible(linkToggle);
}

void HeaderComponent::setTitle(const juce::String& text)
{
    title.setText(text, juce::dontSendNotification);
}

void HeaderComponent::setImage(const juce::Image& image)
{
    icon.setImage(image);
}

void HeaderComponent::setHeaderStyle(int style)
{
    background.setStyle(style);
}

void HeaderComponent::resized()
{
    const auto width = getWidth();
    background.setBounds(getLocalBounds());
    icon.setBounds(12, 24, 28, 28);
    title.setBounds(54, 29, 114, 19);
    playToggle.setBounds(384, 19, 38, 38);
    // Only the caption and the link toggle follow the right edge: at a width of 1292 they start at
    // 1157 and 1236, and the toggle ends 12 pixels short of the edge.
    caption.setBounds(width - 135, 32, 39, 13);
    linkToggle.setBounds(width - 56, 16, 44, 44);
}
} // namespace Orvanta::UI::Components
