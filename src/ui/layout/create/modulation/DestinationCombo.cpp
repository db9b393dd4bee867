/*
 * Shows the Create state's destination scale and lets the user replace it from a menu built anew
 * for each click. buildMenu() returns the menu together with the scales its ids refer to, and
 * mouseDown() hands both to the popup, whose callback passes the picked id to choose(). That
 * method writes only to the state; the label follows when the state reports the change through
 * selectedDestinationScaleChanged().
 */
#include "ui/layout/create/modulation/DestinationCombo.h"

#include "core/music_theory/Note.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/ScaleType.h"
#include "core/music_theory/tables/ScalesData.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/style/Fonts.h"
#include "ui/style/PopupMenuOptions.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int labelInset = 12;
// Takes 3 pixels off the label's bottom only, so the vertically centred text sits slightly above
// the middle of the box.
constexpr int labelBottomInset = 3;
const juce::String noDestination { "None" };

/** "harmonic minor" is shown as "Harmonic Minor". */
juce::String capitaliseWords(const juce::String& text)
{
    // Only whitespace begins a new word, and other letters stay as they are: "harmonic-minor"
    // would become "Harmonic-minor".
    juce::String result;
    auto startsWord = true;

    for (auto character : text)
    {
        result += startsWord ? juce::CharacterFunctions::toUpperCase(character) : character;
        startsWord = juce::CharacterFunctions::isWhitespace(character);
    }

    return result;
}
} // namespace

DestinationCombo::DestinationCombo(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse), createObserver(*this, processor.getCreate())
{
    using namespace Resources::Artwork;
    background.setImage(juce::ImageCache::getFromMemory(dest_combo_bg_png, dest_combo_bg_pngSize),
                        juce::RectanglePlacement::stretchToFit);
    // The image and the label cover the combo, so both let clicks through to its own mouseDown().
    background.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(background);

    const auto destination = processor.getCreate().getSelectedDestinationScale();
    label.setText(destination != nullptr ? destination->getName() : noDestination, juce::dontSendNotification);
    label.setFont(Style::getMediumTypeface().withPointHeight(Layout::CreateRows::labelFontHeight));
    label.setColour(juce::Label::textColourId, Layout::CreateRows::destinationColour);
    label.setJustificationType(juce::Justification::centredLeft);
    // A long name keeps its letter width and is not squeezed to fit.
    label.setMinimumHorizontalScale(1.0f);
    label.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
}

std::optional<DestinationCombo::Menu> DestinationCombo::buildMenu() const
{
    const auto destination = processor.getCreate().getSelectedDestinationScale();

    if (destination == nullptr)
        return std::nullopt;

    const auto* scales = Core::MusicTheory::ScalesData::getInstance();
    Menu result;

    // Null scales and those without seven notes are dropped before ids are given out, so an id
    // depends only on a scale's place in the filtered list.
    for (const auto& scale : scales->searchScales(destination->getRoot()->getName(), {}, {}))
        if (scale != nullptr && scale->isHeptatonic())
            result.scales.push_back(scale);

    const auto& families = scales->getParentScales();
    // One submenu for each family, in the same order, so that a family's index is also the index
    // of its submenu.
    std::vector<juce::PopupMenu> groups(families.size());

    // Ids start at 1 because a popup menu reports 0 when it is dismissed. The third scale gets id
    // 3, and choose() finds it again at scales[2].
    for (std::size_t index = 0; index < result.scales.size(); ++index)
    {
        const auto& scale = *result.scales[index];
        const auto family = scale.getScaleType()->getParentScaleName();
        // Letter case is ignored, so the two spellings of a family may differ in capitals.
        const auto group = std::find_if(families.begin(), families.end(),
                                        [&](const juce::String& name) { return name.equalsIgnoreCase(family); });

        // A scale of no family is left out, but keeps its id.
        if (group != families.end())
            groups[(size_t)std::distance(families.begin(), group)].addItem(
                static_cast<int>(index) + 1, scale.getName(), true, scale.getName() == destination->getName());
    }

    auto group = groups.begin();
    for (const auto& family : families)
    {
        // A family without scales gets no submenu, but the iterator below still has to advance, or
        // later families would be paired with the wrong items.
        if (group->getNumItems() > 0)
            result.menu.addSubMenu(capitaliseWords(family), *group);

        ++group;
    }

    return result;
}

void DestinationCombo::choose(const ScaleList& scales, int itemId)
{
    // Id 0, from a menu closed without a choice, fails the first test and leaves the destination
    // alone.
    if (itemId >= 1 && itemId <= static_cast<int>(scales.size()))
        processor.getCreate().setSelectedDestinationScale(scales[(size_t)itemId - 1]->getId());
}

void DestinationCombo::mouseDown(const juce::MouseEvent&)
{
    auto built = buildMenu();

    if (!built)
        return;

    // The menu is not a child of the combo and would not take over its look and feel by itself.
    built->menu.setLookAndFeel(&getLookAndFeel());
    // The callback owns the scale list, so the ids keep their meaning even if the destination
    // changes while the menu is open. The safe pointer turns null if the combo is deleted before
    // then, for example with its editor.
    Utility::showPopupMenuInEditor(
        built->menu, processor.getActiveEditor(), Style::defaultPopupMenuOptions(this),
        [safe = juce::Component::SafePointer<DestinationCombo>(this), scales = std::move(built->scales)](int itemId)
        {
            if (safe != nullptr)
                safe->choose(scales, itemId);
        });
}

void DestinationCombo::selectedDestinationScaleChanged(const Core::MusicTheory::ScalePtr& destination,
                                                       const Core::MusicTheory::ScalePtr&)
{
    label.setText(destination != nullptr ? destination->getName() : noDestination, juce::dontSendNotification);
}

void DestinationCombo::resized()
{
    const auto bounds = getLocalBounds();
    background.setBounds(bounds);
    label.setBounds(bounds.getX() + labelInset, bounds.getY(), std::max(0, bounds.getWidth() - 2 * labelInset),
                    std::max(0, bounds.getHeight() - labelBottomInset));
}
} // namespace Orvanta::UI::Components
