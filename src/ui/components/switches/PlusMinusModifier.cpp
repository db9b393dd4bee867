#include "ui/components/switches/PlusMinusModifier.h"

#include "ui/base/Labels.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int buttonWidth = 24;
constexpr int minusX = 60;
constexpr int plusX = 84;

void setUp(juce::ImageButton& button, const juce::Image& on, const juce::Image& off)
{
    button.setImages(false, true, true, off, 1.0f, {}, off, 1.0f, {}, on, 1.0f, {});
    button.setWantsKeyboardFocus(false);
}
} // namespace

PlusMinusModifier::PlusMinusModifier(const juce::String& caption)
{
    using namespace Resources::Artwork;

    Utility::addLeftLabel(*this, label, Style::Palette::whiteAt45, caption, 12.0f);

    setUp(minusButton, juce::ImageCache::getFromMemory(minus_on_icon_png, minus_on_icon_pngSize),
          juce::ImageCache::getFromMemory(minus_off_icon_png, minus_off_icon_pngSize));
    setUp(plusButton, juce::ImageCache::getFromMemory(plus_on_icon_png, plus_on_icon_pngSize),
          juce::ImageCache::getFromMemory(plus_off_icon_png, plus_off_icon_pngSize));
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
    label.setBounds(0, 0, std::min(getWidth(), labelWidth), h);
    minusButton.setBounds(minusX, 0, buttonWidth, h);
    plusButton.setBounds(plusX, 0, buttonWidth, h);
}

void PlusMinusModifier::paint(juce::Graphics& g)
{
    const auto h = static_cast<float>(getHeight());
    g.setColour(Style::Palette::whiteAt20);
    g.drawRoundedRectangle(labelWidth + 0.5f, 0.5f, static_cast<float>(pillWidth), std::max(0.0f, h - 1.0f), h / 2.0f,
                           1.0f);
}
} // namespace Orvanta::UI::Components
