/*
 * Shows the recording mode as a caption over a background, with a PopUpComboBox for the same
 * parameter laid across the whole area to take the clicks. A change of the parameter reaches
 * parameterChanged, which only schedules handleAsyncUpdate, and that reads the value and writes
 * the caption. The hover flag is separate: it comes from the mouse events and picks the icon that
 * paint draws.
 */
#include "ui/layout/browse/combos/RecModeCombo.h"

#include "core/parameters/ParameterIds.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/browse/combos/ComboLook.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
const juce::Rectangle<float> iconArea { 151.0f, 4.0f, 24.0f, 24.0f };
constexpr int captionInset = 12;
} // namespace

RecModeCombo::RecModeCombo(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse),
      comboBox(processorToUse, processorToUse.getParameterManager(), ParameterIds::recordingModes)
{
    using namespace Resources::Artwork;

    processor.getParameterManager().addListener(ParameterIds::recordingModes, this);

    ComboLook::addBackgroundAndCaption(*this, background, label);

    // The drop-down is invisible but takes every click, so that the whole combo opens the menu.
    comboBox.setTooltip(Tooltips::Browse::detectionSource);
    comboBox.setAlpha(0.0f);
    // The drop-down covers the combo, so the pointer enters and leaves it rather than the combo;
    // listening to it keeps the hover working.
    comboBox.addMouseListener(this, false);
    addAndMakeVisible(comboBox);

    normalIcon = juce::ImageCache::getFromMemory(rec_mode_off_icon_png, rec_mode_off_icon_pngSize);
    highlightedIcon = juce::ImageCache::getFromMemory(rec_mode_on_icon_png, rec_mode_on_icon_pngSize);

    triggerAsyncUpdate();
}

RecModeCombo::~RecModeCombo()
{
    cancelPendingUpdate();
    processor.getParameterManager().removeListener(ParameterIds::recordingModes, this);
}

void RecModeCombo::handleAsyncUpdate()
{
    const auto& parameters = processor.getParameterManager();
    const auto& record = parameters.getParamData(ParameterIds::recordingModes);
    const auto index = static_cast<int>(parameters.getValue(ParameterIds::recordingModes));

    // With two choices, 0 and 1 pass; a value of -1 or 2, or a parameter that is no choice, leaves
    // the caption as it was.
    if (record.kind == Core::Parameters::ParamData::Kind::Choice
        && juce::isPositiveAndBelow(index, record.choices.size()))
        label.setText(record.choices[index], juce::dontSendNotification);
}

void RecModeCombo::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void RecModeCombo::mouseExit(const juce::MouseEvent&)
{
    // Asked with the children included, as leaving the combo for its drop-down, or the reverse, is
    // not leaving the whole.
    hovered = isMouseOver(true);
    repaint();
}

void RecModeCombo::paint(juce::Graphics& g)
{
    g.drawImage(hovered ? highlightedIcon : normalIcon, iconArea, juce::RectanglePlacement::fillDestination);
}

void RecModeCombo::resized()
{
    background.setBounds(getLocalBounds());
    comboBox.setBounds(getLocalBounds());
    labelBounds = ComboLook::captionBounds(getLocalBounds(), captionInset, 2 * captionInset);
    label.setBounds(labelBounds);
}
} // namespace Orvanta::UI::Components
