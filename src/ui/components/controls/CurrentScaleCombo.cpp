/*
 * Displays the name of the selected scale and follows the processor's Browse object as a listener.
 * The constructor reads the current selection once, and selectedScaleChanged replaces the text
 * from then on. A click goes the other way, through parameters: it writes the suggestion and main
 * tab values and leaves the selection alone.
 */
#include "ui/components/controls/CurrentScaleCombo.h"

#include "core/music_theory/Scale.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/ViewConstants.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr float fontHeight = 12.0f;
// Fixed in the component's own coordinates: the magnifier spans 152 to 176 across and does not
// move with the width.
const juce::Rectangle<float> iconArea { 152.0f, 2.0f, 24.0f, 27.0f };

/** The page the main tabs show first. */
constexpr float browsePage = 0.0f;

// A missing scale and a scale without a name both show the placeholder text.
juce::String nameOf(const State::Browse::ScalePtr& scale)
{
    if (scale == nullptr || scale->getName().isEmpty())
        return ViewConstants::nothingChosenText;
    return scale->getName();
}
} // namespace

CurrentScaleCombo::CurrentScaleCombo(Plugin::PluginAudioProcessor& processorToUse) : processor(processorToUse)
{
    using namespace Resources::Artwork;

    processor.getBrowse().addListener(this);
    // The magnifier's picture depends on the pointer, so entering and leaving must cause a
    // repaint.
    setRepaintsOnMouseActivity(true);

    background.setImage(juce::ImageCache::getFromMemory(header_combo_bg_png, header_combo_bg_pngSize),
                        juce::RectanglePlacement::fillDestination);
    // The background and the label cover the component; both let clicks through so that they reach
    // mouseDown here.
    background.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(background);

    nameLabel.setText(ViewConstants::nothingChosenText, juce::dontSendNotification);
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    nameLabel.setFont(Style::getMediumTypeface().withPointHeight(fontHeight));
    nameLabel.setColour(juce::Label::textColourId, Style::Palette::blue7CB4FF);
    nameLabel.setInterceptsMouseClicks(false, false);
    // A scale of 1 keeps the letters at full width, so a name that is too long is shortened
    // instead of squeezed.
    nameLabel.setMinimumHorizontalScale(1.0f);
    addAndMakeVisible(nameLabel);

    icons[0] = juce::ImageCache::getFromMemory(magnifier_off_icon_png, magnifier_off_icon_pngSize);
    icons[1] = juce::ImageCache::getFromMemory(magnifier_on_icon_png, magnifier_on_icon_pngSize);

    // The listener hears only of later changes, so a scale selected before this component was made
    // has to be fetched here.
    nameLabel.setText(nameOf(processor.getBrowse().getSelectedScale()), juce::dontSendNotification);
}

CurrentScaleCombo::~CurrentScaleCombo()
{
    processor.getBrowse().removeListener(this);
}

void CurrentScaleCombo::setShowArrow(bool show)
{
    showArrow = show;
    // Called directly because the label's width depends on showArrow, while the bounds stay the
    // same and JUCE would not lay out again.
    resized();
    repaint();
}

void CurrentScaleCombo::mouseDown(const juce::MouseEvent&)
{
    auto& parameters = processor.getParameterManager();
    parameters.setValue(ParameterIds::suggestOpen, 0.0f);

    // Written only when another page is open, so a click on the first page sends no needless tab
    // change.
    if (static_cast<int>(parameters.getValue(ParameterIds::mainTabs)) != 0)
        parameters.setValue(ParameterIds::mainTabs, browsePage);
}

void CurrentScaleCombo::paint(juce::Graphics& g)
{
    if (showArrow)
        g.drawImage(icons[isMouseOver(true) ? 1 : 0], iconArea, juce::RectanglePlacement::fillDestination);
}

void CurrentScaleCombo::resized()
{
    background.setBounds(getLocalBounds());
    // A long name ends before the magnifier rather than running under it.
    auto labelWidth = getWidth() - 24;

    // At a width of 180 the label would get 156; with the magnifier it gets 152 - 12 = 140, and
    // from its left edge at 12 it ends at 152, where the icon begins.
    if (showArrow)
        labelWidth = std::min(labelWidth, static_cast<int>(iconArea.getX()) - 12);

    nameLabel.setBounds(12, 5, std::max(labelWidth, 0), std::max(getHeight() - 12, 0));
}

void CurrentScaleCombo::selectedScaleChanged(const State::Browse::ScalePtr& scale)
{
    nameLabel.setText(nameOf(scale), juce::dontSendNotification);
}
} // namespace Orvanta::UI::Components
