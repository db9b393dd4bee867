/*
 * Lets the user pick a guitar tuning or a fretboard labelling from neighbouring columns and hands
 * the pick to the fretboard model. The menus pull their items through providers, so a choice first
 * stores the section or category text, then has the value menu update its items, then lays the
 * columns out again. The tunings are grouped by category before the menus are wired, because the
 * value items are read from those groups.
 */
#include "ui/layout/popups/guitar/GuitarSettingsPopUpComponent.h"

#include "plugin/PluginAudioProcessor.h"
#include "state/fretboard/FretboardModel.h"

namespace Orvanta::UI::Layout
{
namespace
{
constexpr int popUpWidth = 800;
constexpr int popUpHeight = 538;
constexpr int columnWidth = 256;
constexpr int itemHeight = 44;

constexpr auto tuningSection = "Tuning";
constexpr auto viewSection = "Fretboard View";

const juce::StringArray viewNames { "Notes", "Degrees", "Intervals" };

// The menu is at least as tall as its column, and taller when its items need it: 20 items take 880
// pixels. The scroll position is read before the sizes change and put back last, so that a choice,
// which lays everything out again, does not lose the user's place.
void place(Components::ViewportWithScrollbar& column, Components::PopUpMenuComponent& menu, juce::Rectangle<int> bounds)
{
    const auto scroll = column.getViewPosition();
    column.setBounds(bounds);
    menu.setSize(bounds.getWidth(), std::max(bounds.getHeight(), menu.getNumItems() * itemHeight));
    column.setViewPosition(scroll);
}
} // namespace

GuitarSettingsPopUpComponent::GuitarSettingsPopUpComponent(Plugin::PluginAudioProcessor& owner)
    : PopUpComponent(owner), processor(owner), sectionMenu(owner), categoryMenu(owner), valueMenu(owner)
{
    loadTunings();
    createMenu();
    setPanelSize(popUpWidth, popUpHeight);
    setTitle("Guitar Settings");
}

void GuitarSettingsPopUpComponent::loadTunings()
{
    for (const auto& tuning : Core::Data::InstrumentData::getTunings())
        tuningsByCategory[tuning.category].push_back(tuning);
}

void GuitarSettingsPopUpComponent::createMenu()
{
    for (auto* column : { &categoryColumn, &sectionColumn })
        column->setShowScrollbarsOnHover(false);

    sectionColumn.setViewedComponent(&sectionMenu, false);
    categoryColumn.setViewedComponent(&categoryMenu, false);
    valueColumn.setViewedComponent(&valueMenu, false);

    for (auto* column : { &sectionColumn, &categoryColumn, &valueColumn })
        addAndMakeVisible(*column);

    sectionMenu.itemsProvider = [this] { return sections; };
    sectionMenu.onItemClicked = [this](int index) { chooseSection(index); };
    categoryMenu.itemsProvider = [this] { return categories; };
    categoryMenu.onItemClicked = [this](int index) { chooseCategory(index); };
    valueMenu.itemsProvider = [this] { return getValueItems(); };
    valueMenu.onItemClicked = [this](int index) { chooseValue(index); };
    valueMenu.setShowsSelectionMarker(false);

    sectionMenu.updateItems();
    categoryMenu.updateItems();
    valueMenu.updateItems();
    sectionMenu.setSelectedIndex(0, false);
}

void GuitarSettingsPopUpComponent::chooseSection(int index)
{
    // An index outside the list gives an empty text, which matches neither section and leaves the
    // value menu without items.
    sectionText = sections[index];
    selectedSection = index;

    if (sectionText == tuningSection)
    {
        categoryMenu.updateItems();
        categoryColumn.setVisible(true);
    }
    else if (sectionText == viewSection)
    {
        categoryColumn.setVisible(false);
    }

    valueMenu.updateItems();
    resized();
}

void GuitarSettingsPopUpComponent::chooseCategory(int index)
{
    categoryText = categories[index];
    valueMenu.updateItems();
    resized();
}

void GuitarSettingsPopUpComponent::chooseValue(int index)
{
    auto& fretboard = processor.getFretboardModel();

    if (sectionText == tuningSection)
    {
        // The row is also the index in the category's vector, because getValueItems lists the
        // names in the vector's order. Sorting or filtering one without the other would set the
        // wrong tuning.
        if (const auto found = tuningsByCategory.find(categoryText);
            found != tuningsByCategory.end() && juce::isPositiveAndBelow(index, static_cast<int>(found->second.size())))
            fretboard.setFretboardTuningUuid(found->second[static_cast<size_t>(index)].uuid);
    }
    else if (sectionText == viewSection && juce::isPositiveAndBelow(index, viewNames.size()))
    {
        // The display modes count from one here: row 0, "Notes", becomes mode 1 and row 2,
        // "Intervals", becomes mode 3.
        fretboard.setFretboardViewId(static_cast<State::FretboardModel::FretboardDisplayMode>(index + 1));
    }
}

juce::StringArray GuitarSettingsPopUpComponent::getValueItems() const
{
    if (sectionText == viewSection)
        return viewNames;

    juce::StringArray names;

    if (sectionText == tuningSection)
        if (const auto found = tuningsByCategory.find(categoryText); found != tuningsByCategory.end())
            for (const auto& tuning : found->second)
                names.add(tuning.name);

    return names;
}

void GuitarSettingsPopUpComponent::visibilityChanged()
{
    // Still -1 until a section has been chosen; up to then the initial texts and items serve.
    if (selectedSection >= 0)
        chooseSection(selectedSection);
}

void GuitarSettingsPopUpComponent::resized()
{
    PopUpComponent::resized();

    auto area = getContentArea().toNearestInt();
    place(sectionColumn, sectionMenu, area.removeFromLeft(std::min(area.getWidth(), columnWidth)));

    if (categoryColumn.isVisible())
        place(categoryColumn, categoryMenu, area.removeFromLeft(std::min(area.getWidth(), columnWidth)));

    // The values take what is left: of a content area 800 wide, 288 beside both other columns, or
    // 544 while the categories are hidden.
    place(valueColumn, valueMenu, area);
}
} // namespace Orvanta::UI::Layout
