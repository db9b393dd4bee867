/*
 * Shows two menus side by side, where the category picked in the first decides what the second
 * lists. When the pop-up is shown, visibilityChanged() finds the row named by options.targetUid,
 * reads its present settings and selects them in both menus. A click in the second menu runs
 * optionClicked(), which stores the row, lets applySelection() check it and pass it to the
 * arrangement manager, and hides the pop-up. Row numbers serve directly as indices into the
 * subcategory lists, so the displayed rows must keep the order of those lists. A change of the
 * Browse scale rebuilds the option list.
 */
#include "ui/layout/popups/colours/ColoursPopUpComponent.h"

#include "core/music_theory/Note.h"
#include "core/music_theory/Scale.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/Create.h"
#include "state/create/CreateArrangementManager.h"

namespace Orvanta::UI::Layout
{
namespace
{
using State::ColourSettings;
using Category = ColourSettings::Category;

constexpr int coloursPanelWidth = 800;
constexpr int coloursPanelHeight = 538;
constexpr int itemHeight = 44;

// A row number is cast straight to Category, so the names must follow the order of that enum.
constexpr std::array<const char*, ColoursPopUpComponent::numCategories> categoryNames { "Extensions", "Voicings",
                                                                                        "Variations", "Substitutions",
                                                                                        "Inversions" };

/** The alternative of ColourSettings::Subcategory that each category's options hold. */
constexpr std::array<size_t, ColoursPopUpComponent::numCategories> alternativeOf { 0, 4, 2, 3, 1 };

constexpr std::array<const char*, 7> degreeWords {
    "VAR: Tonic: ",    "VAR: Supertonic: ", "VAR: Mediant: ",      "VAR: Subdominant: ",
    "VAR: Dominant: ", "VAR: Submediant: ", "VAR: Leading Tone: ",
};

const std::vector<ColourSettings::Subcategory>& optionsOf(int category)
{
    return ColourSettings::getSubcategories(static_cast<Category>(category));
}

bool isCategory(int category)
{
    return juce::isPositiveAndBelow(category, ColoursPopUpComponent::numCategories);
}

// Keeps all that follows the first colon, the space included: "VAR: Tonic: C" becomes " Tonic: C".
// A text without a colon becomes empty.
juce::String afterFirstColon(const juce::String& text)
{
    return text.fromFirstOccurrenceOf(":", false, false);
}
} // namespace

ColoursPopUpComponent::ColoursPopUpComponent(Plugin::PluginAudioProcessor& processorToUse)
    : PopUpComponent(processorToUse),
      processor(processorToUse),
      categoryMenu(processorToUse),
      optionMenu(processorToUse)
{
    processor.getBrowse().addListener(this);
    setPanelSize(coloursPanelWidth, coloursPanelHeight);
    setTitle("Colors");

    for (auto* viewport : { &categoryViewport, &optionViewport })
    {
        viewport->setShowScrollbarsOnHover(false);
        addAndMakeVisible(*viewport);
    }
    categoryViewport.setViewedComponent(&categoryMenu, false);
    optionViewport.setViewedComponent(&optionMenu, false);

    categoryMenu.itemsProvider = []
    {
        juce::StringArray names;
        for (const auto* name : categoryNames)
            names.add(name);
        return names;
    };
    categoryMenu.onItemClicked = [this](int index) { setCategory(index); };
    optionMenu.itemsProvider = [this] { return getOptionItems(); };
    optionMenu.onItemClicked = [this](int index) { optionClicked(index); };

    categoryMenu.updateItems();
}

ColoursPopUpComponent::~ColoursPopUpComponent()
{
    // The processor's Browse state must not keep a listener that is gone. Members are destroyed in
    // reverse order, each menu before the viewport that shows it, so the viewports let go of the
    // menus first.
    processor.getBrowse().removeListener(this);
    categoryViewport.setViewedComponent(nullptr, false);
    optionViewport.setViewedComponent(nullptr, false);
}

void ColoursPopUpComponent::setCategory(int category)
{
    // chosenCategory is invalid until a first real category is chosen, and getOptionItems() lists
    // nothing till then. A number outside 0 to 4 keeps the old tree but is still stored as
    // selectedCategory, which empties the list too.
    if (isCategory(category))
        chosenCategory = juce::ValueTree(categoryNames[static_cast<size_t>(category)]);

    selectedCategory = category;
    optionMenu.updateItems();
    layOutColumns();
}

juce::StringArray ColoursPopUpComponent::getOptionItems() const
{
    juce::StringArray items;
    if (!chosenCategory.isValid() || !isCategory(selectedCategory))
        return items;

    const auto category = static_cast<Category>(selectedCategory);
    const auto& choices = optionsOf(selectedCategory);

    if (category == Category::Variation)
    {
        const auto scale = processor.getBrowse().getSelectedScale();
        if (scale == nullptr)
            return items;

        const auto& notes = scale->getNotes();
        // The shorter of the two lists sets the number of rows: a scale of five notes gets at most
        // five variations.
        for (size_t index = 0; index < notes.size() && index < choices.size(); ++index)
        {
            const auto* variation = std::get_if<ColourSettings::VariationSubcategory>(&choices[index]);
            const auto degree = variation != nullptr ? static_cast<size_t>(*variation) : degreeWords.size();
            // An option without a known degree gets an empty row instead of being skipped, because
            // applySelection() uses the row number as an index into the same choices.
            items.add(degree < degreeWords.size()
                          ? afterFirstColon(juce::String(degreeWords[degree]) + notes[index]->getName())
                          : juce::String());
        }
        return items;
    }

    // Substituting the Browse page's scale row would swap the very scale it shows.
    if (category == Category::Substitution && browseTarget)
        return items;

    for (const auto& option : choices)
        items.add(afterFirstColon(ColourSettings::getLabel(option)));
    return items;
}

void ColoursPopUpComponent::optionClicked(int index)
{
    // Has to be stored before applySelection(), which reads the member and takes no argument.
    selectedOption = index;
    applySelection();
    setVisible(false);
}

void ColoursPopUpComponent::applySelection()
{
    if (!isCategory(selectedCategory))
        return;

    const auto& choices = optionsOf(selectedCategory);
    if (!juce::isPositiveAndBelow(selectedOption, static_cast<int>(choices.size())))
        return;

    const auto& option = choices[static_cast<size_t>(selectedOption)];
    // The variant must hold the kind of value that belongs to the category: for Voicings, category
    // 1, that is alternative 4.
    if (option.index() != alternativeOf[static_cast<size_t>(selectedCategory)])
        return;

    const auto target = static_cast<Core::Sequencer::Uid>(options.targetUid);
    // A uid of 0 means that no row was named, so there is nothing to colour.
    if (target == 0)
        return;

    if (const auto rows = processor.getCreateArrangementManager())
        rows->applyColourSettings(target, { static_cast<Category>(selectedCategory), option });
}

void ColoursPopUpComponent::visibilityChanged()
{
    if (!isVisible())
        return;

    const auto target = static_cast<Core::Sequencer::Uid>(options.targetUid);
    const auto* scaleRow = processor.getScaleChordSetArrangement();
    std::optional<ColourSettings> settings;

    // Both branches set browseTarget before the menus are touched below, because getOptionItems()
    // leaves out the substitutions when it is true.
    if (scaleRow != nullptr && target != 0 && scaleRow->getUid() == target)
    {
        settings = processor.getBrowse().getColourSettings();
        browseTarget = true;
    }
    else
    {
        browseTarget = false;
        if (const auto rows = processor.getCreateArrangementManager())
            if (const auto row = rows->getColoursTrackIndex(target); row >= 0)
                settings = processor.getCreate().getColourSettings(row);
    }

    // When no settings were found, for instance because the target is not a colour row, both
    // columns keep their earlier selection.
    if (settings.has_value())
    {
        // The category goes first, as the option's position counts within that category's list.
        // Selecting the option must not run optionClicked(), which would apply it again and hide
        // the pop-up that is just being shown.
        categoryMenu.setSelectedIndex(static_cast<int>(settings->category), true);
        const auto position =
            ColourSettings::indexOfSubcategory(optionsOf(static_cast<int>(settings->category)), settings->subcategory);
        optionMenu.setSelectedIndex(position, false);
        selectedOption = position;
    }

    repaint();
    layOutColumns();
}

void ColoursPopUpComponent::selectedScaleChanged(const State::Browse::ScalePtr&)
{
    // Variation labels contain the note names of the selected scale and would be out of date after
    // a change.
    optionMenu.updateItems();
    layOutColumns();
}

void ColoursPopUpComponent::resized()
{
    PopUpComponent::resized();
    layOutColumns();
}

void ColoursPopUpComponent::layOutColumns()
{
    const auto area = getContentArea().toNearestInt();
    // Sizes a viewport and its menu without losing the scroll position, which is restored last
    // because it is limited by the menu's new height. Twelve items need 12 * 44 = 528; a shorter
    // list is stretched to fill the viewport.
    const auto keep = [](juce::Viewport& viewport, juce::Component& menu, juce::Rectangle<int> bounds, int items)
    {
        const auto position = viewport.getViewPosition();
        viewport.setBounds(bounds);
        menu.setSize(bounds.getWidth(), std::max(bounds.getHeight(), items * itemHeight));
        viewport.setViewPosition(position);
    };

    keep(categoryViewport, categoryMenu, area.withWidth(columnWidth), categoryMenu.getNumItems());
    keep(optionViewport, optionMenu, area.withTrimmedLeft(columnWidth), optionMenu.getNumItems());
}
} // namespace Orvanta::UI::Layout
