/*
 * Captions the combo with the current colouring and reports the previous, next and open gestures
 * through callbacks the owner sets. A settings change passes through refresh, which writes the
 * label at once on the message thread and otherwise defers it to handleAsyncUpdate. The pointer's
 * place alone decides whether the arrows show, and showArrows also sets the caption's width from
 * labelBounds.
 */
#include "ui/layout/browse/combos/ColorsCombo.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/browse/combos/ComboLook.h"
#include "ui/utility/TooltipTexts.h"

namespace Orvanta::UI::Components
{
namespace
{
const juce::Rectangle<int> previousArrowBounds { 90, 4, 24, 24 };
const juce::Rectangle<int> nextArrowBounds { 114, 4, 24, 24 };
constexpr int captionInset = 2;
constexpr int captionWidthReduction = 14;
} // namespace

ColorsCombo::ColorsCombo(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse), previousButton(leftArrowIcon()), nextButton(rightArrowIcon())
{
    ComboLook::styleCaption(label);
    addAndMakeVisible(label);
    setTooltip(Tooltips::Browse::voicingName);

    previousButton.setTooltip(Tooltips::Browse::previousVoicing);
    nextButton.setTooltip(Tooltips::Browse::nextVoicing);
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

    for (auto* arrow : { &previousButton, &nextButton })
    {
        addChildComponent(*arrow);
        // Keeps the arrows shown with the pointer on them, as their enter and exit events reach
        // the combo; their clicks come too, and mouseUp sorts those out.
        arrow->addMouseListener(this, false);
    }

    processor.getBrowse().addListener(this);
    refresh();
}

ColorsCombo::~ColorsCombo()
{
    cancelPendingUpdate();
    processor.getBrowse().removeListener(this);
}

void ColorsCombo::colourSettingsChanged(State::ColourSettings)
{
    refresh();
}

void ColorsCombo::refresh()
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        updateLabel();
    else
        triggerAsyncUpdate();
}

void ColorsCombo::updateLabel()
{
    const juce::String text = State::ColourSettings::getLabel(processor.getBrowse().getColourSettings().subcategory);
    // Splits at the first colon only: "A: B: C" would give " B: C", and a label without a colon an
    // empty caption.
    label.setText(text.contains(":") ? text.fromFirstOccurrenceOf(":", false, false) : juce::String(),
                  juce::dontSendNotification);
}

void ColorsCombo::mouseUp(const juce::MouseEvent& event)
{
    // The arrows tell the combo of their clicks too, as it listens to them for the hover.
    if (dynamic_cast<IconButton*>(event.eventComponent) != nullptr)
        return;
    // An unset callback is skipped, as calling an empty std::function would throw.
    if (onOpen)
        onOpen();
}

void ColorsCombo::showArrows(bool shown)
{
    ComboLook::showArrows(label, labelBounds, previousButton, nextButton, shown);
}

void ColorsCombo::mouseEnter(const juce::MouseEvent&)
{
    showArrows(true);
}

void ColorsCombo::mouseExit(const juce::MouseEvent&)
{
    showArrows(isMouseOver(true));
}

void ColorsCombo::resized()
{
    // Starting 2 in and giving up 14 of the width leaves 12 free on the right.
    labelBounds = ComboLook::captionBounds(getLocalBounds(), captionInset, captionWidthReduction);
    previousButton.setBounds(previousArrowBounds);
    nextButton.setBounds(nextArrowBounds);
    showArrows(isMouseOver(true));
}
} // namespace Orvanta::UI::Components
