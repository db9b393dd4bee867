/*
 * Holds the drawing and caption helpers that give the tools one look. The paint helpers set their
 * own colour and leave it set in the graphics context, so a caller must choose its colour again
 * afterwards.
 */
#include "ui/layout/create/rows/ToolStyle.h"

#include "ui/base/Labels.h"

namespace Orvanta::UI::Layout::CreateRows
{
namespace
{
constexpr int soundDividerHeight = 32;
} // namespace

void addRowLabel(juce::Component& tool, juce::Label& label, const juce::String& text, juce::Colour colour)
{
    Utility::addCentredLabel(tool, label, colour, text, labelFontHeight);
}

juce::Colour optionCaptionColour(bool isOn)
{
    return isOn ? Style::Palette::whiteAt90 : captionColour;
}

void paintToolBackground(juce::Graphics& g, const juce::Component& tool)
{
    g.setColour(toolBackground);
    g.fillRect(tool.getLocalBounds());
}

void paintRowDividers(juce::Graphics& g, int width, std::span<const int> darkYs, std::span<const int> lightYs,
                      int yOffset)
{
    // Dark lines go first, so that a light line at the same y is drawn over the dark one. With an
    // offset of 52, a y of 100 is painted at 152.
    g.setColour(Style::Palette::blackAt40);
    for (const auto y : darkYs)
        g.fillRect(0, y + yOffset, width, 1);

    g.setColour(Style::Palette::whiteAt5);
    for (const auto y : lightYs)
        g.fillRect(0, y + yOffset, width, 1);
}

void paintSoundDivider(juce::Graphics& g, juce::Point<int> topLeft)
{
    g.setColour(Style::Palette::greyD9At20);
    g.fillRect(topLeft.x, topLeft.y, 1, soundDividerHeight);
}
} // namespace Orvanta::UI::Layout::CreateRows
