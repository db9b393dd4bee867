/*
 * Shows the chosen chord set's name and turns arrow clicks into the owner's callbacks. Changes of
 * the selection and of the track-type parameter both end in handleAsyncUpdate, which reads the two
 * afresh instead of using the reported values. The detecting flag it stores also gates the hover:
 * the arrows are shown or hidden through showArrows, which places the caption as well. The
 * caption's full width is kept in labelBounds, set by resized.
 */
#include "ui/layout/browse/combos/ChordSetCombo.h"

#include "core/data/chord_sets/ChordSet.h"
#include "core/parameters/ParameterIds.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/browse/combos/ComboLook.h"
#include "ui/utility/TooltipTexts.h"
#include "ui/utility/ViewConstants.h"

namespace Orvanta::UI::Components
{
namespace
{
constexpr int keptCharacters = 15;
constexpr auto detectModeText = "Detect mode";
const juce::Rectangle<int> previousArrowBounds { 120, 4, 24, 24 };
const juce::Rectangle<int> nextArrowBounds { 144, 4, 24, 24 };
constexpr int captionInset = 12;
} // namespace

ChordSetCombo::ChordSetCombo(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse), previousButton(leftArrowIcon()), nextButton(rightArrowIcon())
{
    ComboLook::addBackgroundAndCaption(*this, background, label);

    previousButton.setTooltip(Tooltips::Browse::previousChordSet);
    nextButton.setTooltip(Tooltips::Browse::nextChordSet);
    previousButton.onClick = [this]
    {
        if (onPreviousChordSet)
            onPreviousChordSet();
    };
    nextButton.onClick = [this]
    {
        if (onNextChordSet)
            onNextChordSet();
    };

    // The arrows start hidden. Listening to them brings their enter and exit events to the combo,
    // whose hover would otherwise end as the pointer moved onto one.
    for (auto* arrow : { &previousButton, &nextButton })
    {
        addChildComponent(*arrow);
        arrow->addMouseListener(this, false);
    }

    processor.getBrowse().addListener(this);
    processor.getParameterManager().addListener(ParameterIds::sectionATrackType, this);

    // Also without a chosen set: the panel may open on the detection track, which the caption must say.
    triggerAsyncUpdate();
}

ChordSetCombo::~ChordSetCombo()
{
    cancelPendingUpdate();
    processor.getParameterManager().removeListener(ParameterIds::sectionATrackType, this);
    processor.getBrowse().removeListener(this);
}

void ChordSetCombo::handleAsyncUpdate()
{
    detecting = processor.getParameterManager().getValue(ParameterIds::sectionATrackType) == 1.0f;

    juce::String name;
    if (const auto chordSet = processor.getBrowse().getSelectedChordSet())
        name = chordSet->getName();
    // A name of 18 characters is shown whole; one of 19 becomes 15 characters and three dots, 18
    // in all.
    if (name.length() > longestShownName)
        name = name.substring(0, keptCharacters) + "...";

    if (detecting)
        label.setText(detectModeText, juce::dontSendNotification);
    else
        label.setText(name.isEmpty() ? juce::String(ViewConstants::nothingChosenText) : name,
                      juce::dontSendNotification);

    // Over the combo the arrows show; while detecting they never do.
    showArrows(!detecting && isMouseOver(true));
}

void ChordSetCombo::showArrows(bool shown)
{
    ComboLook::showArrows(label, labelBounds, previousButton, nextButton, shown);
}

void ChordSetCombo::mouseEnter(const juce::MouseEvent&)
{
    showArrows(!detecting);
}

void ChordSetCombo::mouseExit(const juce::MouseEvent&)
{
    // Moving from the combo onto an arrow leaves the combo too; the arrows stay while the pointer is within.
    showArrows(!detecting && isMouseOver(true));
}

void ChordSetCombo::resized()
{
    background.setBounds(getLocalBounds());
    // The inset is taken off twice, leaving 12 free on the right as on the left.
    labelBounds = ComboLook::captionBounds(getLocalBounds(), captionInset, 2 * captionInset);
    previousButton.setBounds(previousArrowBounds);
    nextButton.setBounds(nextArrowBounds);
    // showArrows is what gives the label its bounds; without this call it would keep those of the
    // old size.
    showArrows(!detecting && isMouseOver(true));
}
} // namespace Orvanta::UI::Components
