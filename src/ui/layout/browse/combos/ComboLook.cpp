/*
 * Gives the combos one look: background, caption style, caption place and the swap between resting
 * and hover states. The functions keep no state; a combo passes its own components and holds on to
 * the bounds from captionBounds, which showArrows needs each time to restore the full width.
 */
#include "ui/layout/browse/combos/ComboLook.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/ViewConstants.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components::ComboLook
{
namespace
{
constexpr float captionHeight = 12.0f;
constexpr int lineHeight = 12;
} // namespace

void addBackgroundAndCaption(juce::Component& combo, juce::ImageComponent& background, juce::Label& caption)
{
    using namespace Resources::Artwork;

    background.setImage(juce::ImageCache::getFromMemory(header_combo_bg_png, header_combo_bg_pngSize),
                        juce::RectanglePlacement::stretchToFit);
    background.setInterceptsMouseClicks(false, false);
    combo.addAndMakeVisible(background);

    styleCaption(caption);
    combo.addAndMakeVisible(caption);
}

void styleCaption(juce::Label& label)
{
    // This overwrites the text, so a combo must write its own caption after styling, not before.
    label.setText(ViewConstants::nothingChosenText, juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centredLeft);
    label.setFont(Style::getMediumTypeface().withPointHeight(captionHeight));
    label.setColour(juce::Label::textColourId, Style::Palette::whiteAt90);
    label.setMinimumHorizontalScale(1.0f);
    label.setInterceptsMouseClicks(false, false);
    label.setBorderSize({});
}

juce::Rectangle<int> captionBounds(juce::Rectangle<int> area, int leftInset, int widthReduction)
{
    // Two pixels of the height are left out, so the line sits one above the true centre: a height
    // of 32 gives (30 - 12) / 2 = 9, not 10.
    const auto top = area.getY() + (std::max(0, area.getHeight() - 2) - lineHeight) / 2;
    return { area.getX() + leftInset, top, std::max(0, area.getWidth() - widthReduction), lineHeight };
}

void showArrows(juce::Label& label, juce::Rectangle<int> restingBounds, juce::Button& previous, juce::Button& next,
                bool shown)
{
    previous.setVisible(shown);
    next.setVisible(shown);
    // Computed from the resting width, not the current one, so repeated calls do not shrink the
    // caption further: 144 gives 110 each time, and anything under 34 gives 0.
    label.setBounds(shown ? restingBounds.withWidth(std::max(0, restingBounds.getWidth() - arrowsRoom))
                          : restingBounds);
}
} // namespace Orvanta::UI::Components::ComboLook
