/*
 * Offers a captioned pair of buttons that report a step down or up. It holds no value: a click
 * only calls onStep with -1 or 1, and the owner decides what the step changes.
 */
#include "ui/components/switches/PlusMinusModifier.h"

#include "ui/base/Labels.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int buttonWidth = 24;
// The buttons adjoin: minus covers 60 to 84 and plus 84 to 108.
constexpr int minusX = 60;
constexpr int plusX = 84;
} // namespace

PlusMinusModifier::PlusMinusModifier(const juce::String& caption)
    : minusButton(makeIconImages(buttonWidth, buttonWidth, Resources::Artwork::minus_on_icon_png,
                                 Resources::Artwork::minus_on_icon_pngSize, Resources::Artwork::minus_off_icon_png,
                                 Resources::Artwork::minus_off_icon_pngSize)),
      plusButton(makeIconImages(buttonWidth, buttonWidth, Resources::Artwork::plus_on_icon_png,
                                Resources::Artwork::plus_on_icon_pngSize, Resources::Artwork::plus_off_icon_png,
                                Resources::Artwork::plus_off_icon_pngSize))
{
    Utility::addLeftLabel(*this, label, Style::Palette::whiteAt45, caption, 12.0f);
    // The callback is looked up at each click, so the owner may set or replace it after
    // construction; while it is empty, a click does nothing.
    minusButton.onClick = [this]
    {
        if (onStep)
            onStep(-1);
    };
    plusButton.onClick = [this]
    {
        if (onStep)
            onStep(1);
    };
    addAndMakeVisible(minusButton);
    addAndMakeVisible(plusButton);
}

void PlusMinusModifier::resized()
{
    const auto h = getHeight();
    // The label shrinks with a narrow component, but the buttons keep their fixed places.
    label.setBounds(0, 0, std::min(getWidth(), labelWidth), h);
    minusButton.setBounds(minusX, 0, buttonWidth, h);
    plusButton.setBounds(plusX, 0, buttonWidth, h);
}

void PlusMinusModifier::paint(juce::Graphics& g)
{
    const auto h = static_cast<float>(getHeight());
    g.setColour(Style::Palette::whiteAt20);
    // The outline starts half a pixel past the label to keep its one-pixel stroke sharp, and a
    // radius of half the height rounds the ends fully.
    g.drawRoundedRectangle(labelWidth + 0.5f, 0.5f, static_cast<float>(pillWidth), std::max(0.0f, h - 1.0f), h / 2.0f,
                           1.0f);
}
} // namespace Orvanta::UI::Components
