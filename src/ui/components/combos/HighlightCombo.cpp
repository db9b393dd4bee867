/*
 * Stacks a background image, a text label and two optional arrow buttons, and hands their clicks
 * to callbacks that the owner sets. The constructor wires the children once, and each resize
 * places them from the right edge inwards, leaving the label what remains.
 */
#include "ui/components/combos/HighlightCombo.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int arrowWidth = 20;
constexpr int rightMargin = 10;
constexpr int arrowGap = 2;
constexpr int labelInset = 12;
constexpr int labelBottomInset = 3;
} // namespace

HighlightCombo::HighlightCombo(Background backgroundKind, Arrows arrows)
    : previousButton(leftArrowIcon()),
      nextButton(rightArrowIcon()),
      alternativeBackground(backgroundKind == Background::alternative),
      withArrows(arrows == Arrows::shown)
{
    using namespace Resources::Artwork;

    // The image and the label let the mouse through, so a press on them reaches this component's
    // own mouseDown.
    background.setInterceptsMouseClicks(false, false);
    background.setImage(
        alternativeBackground
            ? juce::ImageCache::getFromMemory(highlight_alt_combo_bg_png, highlight_alt_combo_bg_pngSize)
            : juce::ImageCache::getFromMemory(highlight_combo_bg_png, highlight_combo_bg_pngSize),
        juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible(background);

    label.setText("Lorem Ipsum", juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centredLeft);
    label.setFont(Style::getMediumTypeface().withPointHeight(12.0f));
    label.setColour(juce::Label::textColourId, Style::Palette::teal5EADB2);
    // A full minimum scale keeps long text from being squeezed; it is cut short instead.
    label.setMinimumHorizontalScale(1.0f);
    label.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);

    if (withArrows)
    {
        // The callback is tested at each click, so the owner may set it after construction or
        // leave it empty.
        previousButton.onClick = [this]
        {
            if (onPrevious)
                onPrevious();
        };
        nextButton.onClick = [this]
        {
            if (onNext)
                onNext();
        };
        addAndMakeVisible(previousButton);
        addAndMakeVisible(nextButton);
    }
}

void HighlightCombo::setText(const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
}

void HighlightCombo::mouseDown(const juce::MouseEvent& event)
{
    if (onClick)
        onClick(event);
}

void HighlightCombo::resized()
{
    auto bounds = getLocalBounds();
    background.setBounds(bounds);

    // At a width of 200 the next arrow spans x 170 to 190 and the previous one 148 to 168. The
    // label then runs from 12 to 148. Without arrows it would reach 200.
    if (withArrows)
    {
        // The arrows sit 2 px high, as the pill's artwork centres its text a little above the middle.
        bounds.removeFromRight(rightMargin);
        nextButton.setBounds(bounds.removeFromRight(arrowWidth).translated(0, -2));
        bounds.removeFromRight(arrowGap);
        previousButton.setBounds(bounds.removeFromRight(arrowWidth).translated(0, -2));
    }

    label.setBounds(labelInset, 0, std::max(0, bounds.getWidth() - labelInset),
                    std::max(0, getHeight() - labelBottomInset));
}
} // namespace Orvanta::UI::Components
