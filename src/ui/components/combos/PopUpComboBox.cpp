/*
 * Shows the current entry of a list parameter and lets a popup menu change it. A press builds the
 * menu from the attachment's record, and the chosen result is written back through the attachment.
 * Reports of a changed value come in through the observer callbacks, which note the new index or
 * id and bring the text up to date on the message thread. The text is read afresh from the
 * attachment each time, so the display follows the parameter and not the click.
 */
#include "ui/components/combos/PopUpComboBox.h"

#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/components/combos/ValueMenu.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/style/PopupMenuOptions.h"

#include <algorithm>
#include <set>

namespace Orvanta::UI::Components
{
namespace
{
using Kind = Core::Parameters::ParamData::Kind;

constexpr float defaultFontHeight = 12.0f;
constexpr int pillMenuMinimumWidth = 60;

/** Room on the right of the pill for its chevron. */
constexpr int chevronSpace = 30;
constexpr float chevronInset = 24.0f;
} // namespace

PopUpComboBox::PopUpComboBox(Plugin::PluginAudioProcessor& owner, ParameterManager& manager,
                             const juce::String& paramId)
    : PopUpComboBox(owner, std::make_shared<Core::Parameters::ParameterManagerAttachment>(manager, paramId))
{
}

// The attachment must not be null: the registration dereferences it at once. Being declared after
// the attachment, the registration is also destroyed before it.
PopUpComboBox::PopUpComboBox(Plugin::PluginAudioProcessor& owner, std::shared_ptr<IAttachment> bound)
    : processor(owner), attachment(std::move(bound)), registration(*this, *attachment)
{
    updateText();
}

PopUpComboBox::~PopUpComboBox()
{
    // An update triggered from another thread may still be queued, and must not arrive once this
    // object is being taken apart.
    cancelPendingUpdate();
}

juce::String PopUpComboBox::choiceText(const ParamData& record, int index) const
{
    return textForIndex ? textForIndex(index) : record.choices[index];
}

void PopUpComboBox::updateText()
{
    const auto& record = attachment->getParamData();
    switch (record.kind)
    {
        case Kind::Bool:
        case Kind::Choice:
        {
            currentIndex = Core::Parameters::truncateToInt(record.value);
            // An index outside the choices leaves the former text standing, though currentIndex
            // already holds the new value.
            if (currentIndex < 0 || currentIndex >= record.choices.size())
                break;
            text = choiceText(record, currentIndex);
            // A choice written as a folder path shows its last element.
            if (text.startsWith("/"))
                text = text.fromLastOccurrenceOf("/", false, true);
            break;
        }
        case Kind::Id:
        {
            const auto index = record.idChoices.indexOf(record.idValue);
            // An id that the table lacks keeps both the former text and the former currentId.
            if (!index)
                return;
            text = record.idChoices.getAll()[static_cast<std::size_t>(*index)].text;
            currentId = record.idValue;
            break;
        }
        case Kind::Int:
        case Kind::Float:
            break;
    }
    repaint();
}

void PopUpComboBox::setStyle(Style newStyle)
{
    style = newStyle;
    // A pill 100 wide draws its text from x 12 to 70, clear of the chevron that starts at 76.
    insets = style == Style::pill ? juce::BorderSize<int>(0, 12, 0, chevronSpace) : juce::BorderSize<int>(0, 10, 0, 0);
    repaint();
}

// The right size, no duplicates and every index in range together prove a permutation. For three
// choices {2, 0, 1} is taken, while {0, 0, 2} and {0, 1, 3} are refused and the earlier order
// stays.
void PopUpComboBox::setItemOrder(const std::vector<int>& order)
{
    const auto& record = attachment->getParamData();
    if (record.kind != Kind::Choice || static_cast<int>(order.size()) != record.choices.size())
        return;
    const std::set<int> distinct(order.begin(), order.end());
    const auto inRange =
        std::all_of(order.begin(), order.end(), [&](int index) { return index >= 0 && index < record.choices.size(); });
    if (distinct.size() != order.size() || !inRange)
        return;
    itemOrder = order;
}

juce::PopupMenu PopUpComboBox::createMenu()
{
    // Bool, Int and Float values get an empty menu, and mouseDown opens none for them.
    const auto& record = attachment->getParamData();
    if (record.kind != Kind::Choice && record.kind != Kind::Id)
        return {};

    ValueMenuOptions options;
    options.textForIndex = textForIndex;
    options.isItemEnabled = isItemEnabled;
    options.order = itemOrder;
    options.skipFirstItem = skipFirstItem;
    options.tickedIndex = currentIndex;
    options.tickedId = currentId;

    auto menu = createValueMenu(record, options);
    menu.setLookAndFeel(&getLookAndFeel());
    return menu;
}

void PopUpComboBox::mouseDown(const juce::MouseEvent&)
{
    const auto& record = attachment->getParamData();
    if (!isEnabled() || (record.kind != Kind::Choice && record.kind != Kind::Id))
        return;

    auto menu = createMenu();
    auto options = UI::Style::defaultPopupMenuOptions(this);
    if (style == Style::pill)
        options = options.withMinimumWidth(pillMenuMinimumWidth);

    // The callback runs after this handler has returned, so it holds a weak pointer to the combo
    // and its own copy of the record. A result of 0 means that the menu was dismissed.
    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), options,
                                   [safeThis = juce::Component::SafePointer(this), record](int result)
                                   {
                                       if (safeThis == nullptr || result < 1)
                                           return;
                                       applyResult(record, *safeThis->attachment, result);
                                       // Checked again because writing the value notifies
                                       // observers, and one of them may have deleted the combo.
                                       if (safeThis != nullptr && safeThis->onItemChosen)
                                           safeThis->onItemChosen(result - 1);
                                   });
}

// Menu results count from 1, so result 3 writes choice index 2, or the id of the third table
// entry. Being static, it leans on nothing in the combo while observers run.
void PopUpComboBox::applyResult(const ParamData& record, IAttachment& target, int result)
{
    if (record.kind == Kind::Choice)
    {
        target.setValue(Core::Parameters::ParamValue { result - 1 }, IAttachment::Notify::observersAndHost);
        return;
    }
    const auto entries = record.idChoices.getAll();
    const auto position = static_cast<std::size_t>(result - 1);
    // The table may have shrunk while the menu was open.
    if (position < entries.size())
        target.setValue(Core::Parameters::ParamValue { entries[position].id }, IAttachment::Notify::observersAndHost);
}

void PopUpComboBox::onAttachmentParameterChanged(IAttachment&, float value, bool)
{
    currentIndex = Core::Parameters::truncateToInt(value);
    updateOnMessageThread();
}

void PopUpComboBox::onAttachmentParameterBigValueChanged(IAttachment&, const IdValue& id)
{
    currentId = id;
    updateOnMessageThread();
}

// Text and repainting belong to the message thread. Several triggers from elsewhere may merge into
// one update, which loses nothing because updateText reads the latest value.
void PopUpComboBox::updateOnMessageThread()
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        updateText();
    else
        triggerAsyncUpdate();
}

void PopUpComboBox::handleAsyncUpdate()
{
    updateText();
}

void PopUpComboBox::paint(juce::Graphics& g)
{
    using namespace UI::Style::Palette;
    const auto bounds = getLocalBounds().toFloat();

    if (style == Style::pill)
    {
        // The half-pixel shift centres the one-pixel line on whole pixels, and the reduced size
        // keeps it inside the bounds: 100 by 24 gives an outline of 99 by 23 with a corner radius
        // of 11.5.
        const auto outline =
            bounds.translated(0.5f, 0.5f)
                .withSize(std::max(0.0f, bounds.getWidth() - 1.0f), std::max(0.0f, bounds.getHeight() - 1.0f));
        g.setColour(whiteAt20);
        g.drawRoundedRectangle(outline, outline.getHeight() / 2.0f, 1.0f);

        const juce::Point<float> start(bounds.getRight() - chevronInset, bounds.getCentreY() - 2.5f);
        juce::Path chevron;
        chevron.startNewSubPath(start);
        chevron.lineTo(start.translated(4.5f, 5.0f));
        chevron.lineTo(start.translated(9.0f, 0.0f));
        g.setColour(whiteAt50);
        g.strokePath(chevron, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour(isEnabled() ? whiteAt90 : whiteAt45);
    g.setFont(getFont());
    // Text too long for the area ends in an ellipsis.
    g.drawText(text, getTextArea(), juce::Justification::centredLeft, true);
}

juce::Font PopUpComboBox::getFont() const
{
    return font.value_or(UI::Style::getMediumTypeface().withPointHeight(defaultFontHeight));
}
} // namespace Orvanta::UI::Components
