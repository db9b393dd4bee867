/*
 * Shows the current entry of a parameter and lets the user change it through a popup menu or, as a
 * pattern selector, through two arrows. User input goes out through the attachment and is not
 * written to the text directly; the text follows when the attachment reports a change and
 * updateText reads its record again. Reports from other threads take a detour through the async
 * updater. Without an attachment the combo keeps its fixed text, and the menu, stepping and
 * refresh code return early.
 */
#include "ui/components/controls/SidebarCombo.h"

#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/OwnGestures.h"
#include "ui/base/PopupMenus.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/combos/ValueMenu.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/style/PopupMenuOptions.h"
#include "ui/utility/ViewConstants.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
using Kind = Core::Parameters::ParamData::Kind;

constexpr float fontHeight = 12.0f;
constexpr int arrowSize = 24;
constexpr int arrowsWidth = 2 * arrowSize;
constexpr int markSlot = 45;
constexpr int endInset = 30;
constexpr int textInset = 15;
constexpr int plainTextInset = 10;

// ImageCache keys the decoded picture by its data, so several combos can share one image instead
// of decoding it each time.
juce::Image picture(const void* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}
} // namespace

SidebarCombo::SidebarCombo(Plugin::PluginAudioProcessor& processorToUse,
                           std::shared_ptr<Core::Parameters::IAttachment> source, const juce::String& fixedText)
    : processor(processorToUse), attachment(std::move(source)), text(fixedText)
{
    using namespace Resources::Artwork;

    // The class declares registration after attachment, so it is destroyed first, while the
    // attachment it was built on is still held. Keep that order.
    if (attachment != nullptr)
        registration = std::make_unique<Core::Sequencer::ScopedObserver<SidebarCombo, Core::Parameters::IAttachment>>(
            *this, *attachment);

    fieldBackground = picture(text_slider_bg_png, text_slider_bg_pngSize);
    patternBackground = picture(selector_widget_png, selector_widget_pngSize);
    patternMark = picture(test_arp_notes_png, test_arp_notes_pngSize);
    updateText();
}

SidebarCombo::SidebarCombo(Plugin::PluginAudioProcessor& processorToUse, ::ParameterManager& manager,
                           const juce::String& paramId)
    : SidebarCombo(processorToUse, std::make_shared<Core::Parameters::ParameterManagerAttachment>(manager, paramId), {})
{
}

SidebarCombo::SidebarCombo(Plugin::PluginAudioProcessor& processorToUse,
                           std::shared_ptr<Core::Parameters::IAttachment> source)
    : SidebarCombo(processorToUse, std::move(source), {})
{
}

SidebarCombo::SidebarCombo(Plugin::PluginAudioProcessor& processorToUse, const juce::String& fixedText)
    : SidebarCombo(processorToUse, nullptr, fixedText)
{
}

// The arrows hold a plain pointer to this combo as their listener, so it is taken out before the
// members are destroyed.
SidebarCombo::~SidebarCombo()
{
    cancelPendingUpdate();
    for (auto* button : { previousButton.get(), nextButton.get() })
        if (button != nullptr)
            button->removeMouseListener(this);
}

// Rebuilds the text from the attachment's record. For id parameters it also stores currentId,
// which step uses as its starting point. Int and Float records have no entry text here and leave
// the text as it is.
void SidebarCombo::updateText()
{
    if (attachment == nullptr)
        return;

    const auto& record = attachment->getParamData();
    switch (record.kind)
    {
        case Kind::Bool:
        case Kind::Choice:
        {
            currentIndex = static_cast<int>(record.value);
            auto choice = record.choices[currentIndex];
            // A leading slash marks a folder path: "/Bass/Slow" shows as "Slow". A choice such as
            // "1/4" does not start with a slash and stays whole.
            if (choice.startsWith("/"))
                choice = choice.fromLastOccurrenceOf("/", false, true);
            text = choice;
            break;
        }
        case Kind::Id:
        {
            const auto index = record.idChoices.indexOf(record.idValue);
            if (!index)
                return;
            text = record.idChoices.getAll()[(size_t)*index].text;
            currentId = record.idValue;
            break;
        }
        case Kind::Int:
        case Kind::Float:
            break;
    }
    repaint();
}

// The stored text is left untouched while the mixed marker is shown, so getText and this method
// can differ.
juce::String SidebarCombo::getShownText() const
{
    if (attachment != nullptr && !attachment->getParamData().showValueText)
        return ViewConstants::mixedValuesText;
    return text;
}

juce::PopupMenu SidebarCombo::buildMenu() const
{
    if (attachment == nullptr)
        return {};

    ValueMenuOptions options;
    options.foldersAsSubMenus = true;
    return createValueMenu(attachment->getParamData(), options);
}

// Menu ids are one above the entry's index, because JUCE reports 0 for a menu closed without a
// choice. Id 1 therefore selects entry 0, and 0 changes nothing.
void SidebarCombo::applyMenuResult(int r)
{
    if (attachment == nullptr)
        return;

    const auto& record = attachment->getParamData();
    if ((record.kind == Kind::Bool || record.kind == Kind::Choice) && r > 0)
        attachment->setValue(r - 1);
    else if (record.kind == Kind::Id && r >= 1 && r <= (int)record.idChoices.getAll().size())
        attachment->setValue(record.idChoices.getAll()[(size_t)r - 1].id);
}

void SidebarCombo::mouseDown(const juce::MouseEvent& event)
{
    // The combo is also a mouse listener of its arrows, so their presses arrive here as well.
    // Without this test a click on an arrow would open the menu besides stepping.
    if (event.eventComponent != this)
        return;

    // Comes before the attachment test, so a combo with a fixed text can still react to clicks.
    if (onMouseDown)
    {
        onMouseDown(event);
        return;
    }

    if (attachment == nullptr)
        return;

    auto menu = buildMenu();
    menu.setLookAndFeel(&getLookAndFeel());
    // The result callback may run after the combo has been deleted, hence the SafePointer in place
    // of a plain this.
    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), Style::defaultPopupMenuOptions(this),
                                   [safe = juce::Component::SafePointer<SidebarCombo>(this)](int result)
                                   {
                                       if (safe != nullptr)
                                           safe->applyMenuResult(result);
                                   });
}

// Besides showing or hiding the arrows, the flag makes paint shorten the text to leave room for
// them, so a repaint is needed.
void SidebarCombo::setHovered(bool isHovered)
{
    hovered = isHovered;
    for (auto* button : { previousButton.get(), nextButton.get() })
        if (button != nullptr)
            button->setVisible(hovered);
    repaint();
}

void SidebarCombo::mouseEnter(const juce::MouseEvent&)
{
    setHovered(true);
}

void SidebarCombo::mouseExit(const juce::MouseEvent&)
{
    // Moving onto an arrow leaves the combo for its child; the arrows stay while the pointer is on either.
    setHovered(isMouseOver(true));
}

void SidebarCombo::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    Utility::passOnOwnWheel(*this, event, wheel);
}

// Rebuilds the arrows from scratch on each call, so repeated calls do not pile up buttons or
// listeners. A selector without an attachment gets the pattern look but no arrows, since there is
// nothing to step through.
void SidebarCombo::setIsPatternSelector(bool isPatternSelector)
{
    patternSelector = isPatternSelector;
    for (auto* button : { previousButton.get(), nextButton.get() })
        if (button != nullptr)
            button->removeMouseListener(this);
    previousButton.reset();
    nextButton.reset();

    if (patternSelector && attachment != nullptr)
    {
        previousButton = std::make_unique<IconButton>(leftArrowIcon());
        nextButton = std::make_unique<IconButton>(rightArrowIcon());
        previousButton->onClick = [this] { selectPrevious(); };
        nextButton->onClick = [this] { selectNext(); };
        for (auto* button : { previousButton.get(), nextButton.get() })
        {
            // addChildComponent leaves the arrow hidden until setHovered shows it. The listener
            // lets the combo see the pointer leave an arrow straight to the outside, which its own
            // mouseExit would not report.
            addChildComponent(*button);
            button->addMouseListener(this, false);
        }
    }

    // New buttons have empty bounds until resized places them.
    resized();
    repaint();
}

void SidebarCombo::selectPrevious()
{
    step(-1);
}

void SidebarCombo::selectNext()
{
    step(1);
}

// Moves one entry back or forward and wraps at both ends. Id parameters step through the list from
// currentId; other kinds step their number from 0 to the range's end.
void SidebarCombo::step(int direction)
{
    if (attachment == nullptr)
        return;

    const auto& record = attachment->getParamData();
    if (record.kind == Kind::Id)
    {
        const auto entries = record.idChoices.getAll();
        const auto index = record.idChoices.indexOf(currentId);
        if (!index || entries.empty())
            return;

        const auto count = (int)entries.size();
        // Adding count keeps the sum from going below zero: stepping back from entry 0 of 5 gives
        // (0 - 1 + 5) % 5 = 4, the last entry.
        attachment->setValue(entries[(size_t)((*index + direction + count) % count)].id);
        return;
    }

    // The range's end is itself a valid value. With an end of 7, stepping on from 7 gives 8 and
    // wraps to 0, and stepping back from 0 wraps to 7.
    const auto last = static_cast<int>(record.range.end);
    auto value = static_cast<int>(record.value) + direction;
    if (value < 0)
        value = last;
    else if (value > last)
        value = 0;
    attachment->setValueAsCompleteGesture(static_cast<float>(value));
}

void SidebarCombo::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.drawImage(patternSelector ? patternBackground : fieldBackground, bounds,
                juce::RectanglePlacement::fillDestination);

    if (patternSelector)
    {
        // A combo narrower than the slot gives the mark its whole width, so the slot does not
        // start left of the combo.
        const auto f = (float)std::min(getWidth(), markSlot);
        const auto slot = juce::Rectangle<float>(bounds.getRight() - f, -1.0f, f, bounds.getHeight());
        // Fitted into its slot: at the picture's own size it would overflow the combo's height.
        g.drawImage(patternMark, slot.reduced(4.0f), juce::RectanglePlacement::centred);
    }

    g.setColour(Style::Palette::whiteAt90);
    g.setFont(Style::getMediumTypeface().withPointHeight(fontHeight));

    if (patternSelector)
    {
        // Shortens a copy, so textArea keeps its full width for the next paint without hover. The
        // cut equals the width of both arrows, which makes the text end where the left arrow
        // begins.
        auto area = textArea;
        if (hovered && attachment != nullptr)
            area.setWidth(std::max(area.getWidth() - (float)arrowsWidth, 0.0f));
        g.drawText(getShownText(), area, juce::Justification::centredLeft, true);
    }
    else
        g.drawText(getShownText(),
                   juce::Rectangle<float>((float)plainTextInset, 0.0f,
                                          std::max(bounds.getWidth() - 2.0f * plainTextInset, 0.0f),
                                          bounds.getHeight()),
                   juce::Justification::centred, true);
}

void SidebarCombo::resized()
{
    // Here e is the right end of both text and arrows. At a width of 200 it is 170: the text runs
    // from 15 to 170, the left arrow starts at 122 and the right one at 146. The clamps keep
    // widths from going negative in a very narrow combo.
    const auto e = std::max(getWidth() - endInset, 0);
    textArea = juce::Rectangle<int>(textInset, 0, std::max(e - textInset, 0), getHeight()).toFloat();

    const auto top = (getHeight() - arrowSize) / 2 - 1;
    if (nextButton != nullptr)
        nextButton->setBounds(e - arrowSize, top, arrowSize, arrowSize);
    if (previousButton != nullptr)
        previousButton->setBounds(e - arrowsWidth, top, arrowSize, arrowSize);
}

void SidebarCombo::onAttachmentParameterChanged(Core::Parameters::IAttachment&, float, bool)
{
    changed();
}

void SidebarCombo::onAttachmentParameterBigValueChanged(Core::Parameters::IAttachment&,
                                                        const Core::Parameters::IdValue&)
{
    changed();
}

// May run on any thread. Several triggers before the message loop gets to them merge into one
// updateText, and nothing is lost by that, because updateText reads the record as it is then and
// not the values passed to the observer methods.
void SidebarCombo::changed()
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        updateText();
    else
        triggerAsyncUpdate();
}
} // namespace Orvanta::UI::Components
