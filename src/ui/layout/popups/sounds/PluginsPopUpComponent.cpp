/*
 * Lets the user pick what an engine plays, or the effect in one of its insert slots, from up to
 * three columns. buildEntries makes the rows for both modes in one go; after that, categories,
 * sub-categories and searches just swap the filter on entryList. A picked row goes through
 * chooseEntry to the engine named in the options, and the pop-up hides. When it is shown again,
 * the rows are rebuilt if the plug-in list has changed, and the current choice is selected through
 * the same callbacks that a click uses. The selecting flag keeps that last step from being taken
 * for a choice.
 */
#include "ui/layout/popups/sounds/PluginsPopUpComponent.h"

#include "core/AppConstants.h"
#include "platform/Product.h"
#include "playback/engines/PlaybackEngine.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/sampler/SoundLibrary.h"
#include "playback/sampler/SoundManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "pluginmanager/PluginManager.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Components::TextListEntry;
using Row = Components::TextFavoriteListEntry;

constexpr int searchWidth = 182;
constexpr int searchHeight = 28;

// These texts are compared with the group names from the sound library, so they must be spelt the
// same; a group without a match here can still be reached through All.
constexpr std::array soundGroups { "Piano", "Synth", "Guitar", "Hybrid", "Orchestra", "Bass" };

// The id is an int and not a Category because it becomes the row's payload, which is read back
// with any_cast<int>; that cast gives null for an enum value.
struct CategoryRow
{
    int id;
    const char* text;
    bool inInstrumentMode;
    bool inInsertMode;
};

constexpr std::array categoryRows {
    CategoryRow { PluginsPopUpComponent::all, "All", true, true },
    CategoryRow { PluginsPopUpComponent::favourites, "Favourites", true, true },
    CategoryRow { PluginsPopUpComponent::internalSounds, "Internal Sounds", true, false },
    CategoryRow { PluginsPopUpComponent::instruments, "Instruments", true, false },
    CategoryRow { PluginsPopUpComponent::audioFx, "AudioFX", false, true },
    CategoryRow { PluginsPopUpComponent::manufacturer, "Manufacturer", true, true },
};

// Points into the row's own payload, so the result lasts no longer than the row. A payload of
// another type gives null.
const PluginsPopUpComponent::FinalEntry* finalEntryOf(const Row& row)
{
    return std::any_cast<PluginsPopUpComponent::FinalEntry>(&row.payload);
}

/** Our own plug-ins would play themselves. */
bool isOwnPlugin(const juce::PluginDescription& description)
{
    return description.manufacturerName == Platform::makerName
           && description.descriptiveName.contains(Platform::productName);
}

// The result is compared as a whole, so a plug-in that changes its place in the list counts as a
// change too.
juce::StringArray identifiersOf(const pluginmanager::PluginList& plugins)
{
    juce::StringArray identifiers;

    for (const auto& description : plugins)
        identifiers.add(description.createIdentifierString());

    return identifiers;
}

// A plug-in "Foo" by "Bar" in the format "VST3" gets "Bar", the separator and "Foo (VST3)" as its
// text, and "Foo (VST3)" as its secondary text. Without a maker, both are the display name and
// listed is false, which keeps the row out of All, Favourites and searches but not out of its own
// category.
Row makePluginRow(const PluginsPopUpComponent::PluginInfo& info, bool instrument)
{
    const auto display = info.getDisplayName();
    const auto hasMaker = info.manufacturer.isNotEmpty();

    PluginsPopUpComponent::FinalEntry entry {
        .info = info, .isInstrumentPlugin = instrument, .isEffectPlugin = !instrument, .listed = hasMaker
    };
    return { .text = hasMaker ? info.manufacturer + AppConstants::nameSeparator + display : display,
             .secondaryText = display,
             .payload = entry,
             .isLeaf = hasMaker };
}
} // namespace

bool PluginsPopUpComponent::PluginInfo::operator<(const PluginInfo& other) const
{
    // The format settles equal names, so the same plug-in as "AudioUnit" comes before "VST3". The
    // comparison is case-sensitive.
    const auto byName = name.compare(other.name);
    return byName != 0 ? byName < 0 : format.compare(other.format) < 0;
}

juce::String PluginsPopUpComponent::PluginInfo::getDisplayName() const
{
    return format.isEmpty() ? name : name + " (" + format + ")";
}

PluginsPopUpComponent::PluginsPopUpComponent(Plugin::PluginAudioProcessor& owner)
    : PopUpComponent(owner),
      processor(owner),
      categoryList(owner),
      middleList(owner),
      entryList(owner, owner.getFavoritePlugins())
{
    setPanelSize(800, 538);
    setTitle("Sounds");

    for (auto* list : { &categoryList, &middleList })
        list->setShowScrollbarsOnHover(false);

    addAndMakeVisible(categoryList);
    addChildComponent(middleList);
    addChildComponent(entryList);
    addAndMakeVisible(searchField);

    // A selection change without a row is passed over, so clearing the selection leaves the
    // current category as it is.
    categoryList.onSelectionChanged = [this](const auto& row)
    {
        if (row.has_value())
            if (const auto* id = std::any_cast<int>(&row->payload))
                selectCategory(*id);
    };
    // A click on the category that is already selected runs selectCategory again, which drops the
    // sub-category and the search text.
    categoryList.onEntryClickedAgain = categoryList.onSelectionChanged;
    middleList.onSelectionChanged = [this](const auto& row)
    {
        if (row.has_value())
            selectSubCategory(row->text);
    };
    // Selecting a row here is the choice itself: it is applied and the pop-up closes. Code that
    // selects a row for display has to go through the guards in showFinalSelectionList.
    entryList.onSelectionChanged = [this](const auto& row)
    {
        if (row.has_value())
            chooseEntry(*row);
    };

    refreshCategories();
    buildEntries();
    searchField.addListener(this);
    processor.getFavoritePlugins().addListener(this);
}

// The favourites belong to the processor and can outlive this component, so they must not keep a
// pointer to it.
PluginsPopUpComponent::~PluginsPopUpComponent()
{
    processor.getFavoritePlugins().removeListener(this);
    searchField.removeListener(this);
}

//======================================================================================================================
// Entries

std::vector<PluginsPopUpComponent::PluginInfo> PluginsPopUpComponent::getPlugins(bool wantInstruments)
{
    auto& plugins = processor.getPluginManager();
    // The list is brought up to date before it is read, so callers need no call of their own.
    plugins.buildPluginList();
    std::vector<PluginInfo> found;

    for (const auto& description : plugins.getKnownPlugins())
        if (description.isInstrument == wantInstruments && !isOwnPlugin(description))
            found.push_back({ description.descriptiveName, description.manufacturerName,
                              description.createIdentifierString(), description.pluginFormatName });

    std::sort(found.begin(), found.end());
    return found;
}

juce::StringArray PluginsPopUpComponent::getManufacturers()
{
    auto& plugins = processor.getPluginManager();
    plugins.buildPluginList();
    // The set both sorts the makers and leaves each in once, however many plug-ins it has.
    std::set<juce::String> makers;

    for (const auto& description : plugins.getKnownPlugins())
        if (description.isInstrument == isForInstrument())
            makers.insert(description.manufacturerName);

    juce::StringArray names;

    for (const auto& maker : makers)
        names.add(maker);

    return names;
}

// Puts the rows of both modes into one list: built-in sounds, instrument plug-ins, then effects,
// each kind led by a row for none. fitsMode later hides the kinds that the mode has no use for, so
// a change of mode needs no rebuild.
void PluginsPopUpComponent::buildEntries()
{
    const auto& sounds = processor.getSoundLibrary();
    const auto groupNames = sounds.getGroupNames();
    std::vector<Row> rows;

    // There are two "No Instrument" rows. This one is listed and so appears under All; the one
    // made with makePluginRow further down is unlisted and appears under Instruments. Neither
    // category shows both.
    rows.push_back({ .text = noInstrument,
                     .secondaryText = noInstrument,
                     .payload = FinalEntry { .isInternalSound = true, .listed = true },
                     .isLeaf = false });

    for (const auto& sound : sounds.getAvailableInstruments())
    {
        const auto groupIndex = sounds.getGroupOfInstrument(sound.id);
        // A sound with no valid group gets an empty category, which matches no name in
        // soundGroups.
        const auto group = juce::isPositiveAndBelow(groupIndex, static_cast<int>(groupNames.size()))
                               ? groupNames[static_cast<size_t>(groupIndex)]
                               : juce::String();
        const PluginInfo info {
            sound.name, Platform::makerName, Core::Sampler::SoundManager::makeInternalInstrumentId(sound.id), {}
        };
        // Favourites are looked up by the row's text, so a change in how it is put together makes
        // existing stars miss their rows.
        rows.push_back(
            { .text = juce::StringArray { "Internal Sounds", group, sound.name }.joinIntoString(
                  AppConstants::nameSeparator),
              .secondaryText = sound.name,
              .payload = FinalEntry { .info = info, .isInternalSound = true, .category = group, .listed = true },
              .isLeaf = true });
    }

    rows.push_back(makePluginRow({ .name = noInstrument }, true));

    for (const auto& info : getPlugins(true))
        rows.push_back(makePluginRow(info, true));

    rows.push_back({ .text = noInsert,
                     .secondaryText = noInsert,
                     .payload = FinalEntry { .info = { .name = noInsert }, .isEffectPlugin = true, .listed = true },
                     .isLeaf = false });

    for (const auto& info : getPlugins(false))
        rows.push_back(makePluginRow(info, false));

    // Taken after getPlugins has refreshed the list, so it describes the same plug-ins as the
    // rows. visibilityChanged compares against it.
    listedIdentifiers = identifiersOf(processor.getPluginManager().getKnownPlugins());
    // A copy stays here because the list takes the rows over, and findCurrentInstrumentEntry has
    // to search them all, whatever filter is set.
    entries = rows;
    entryList.setEntries(std::move(rows));
    entryList.selectRow(-1);
    entryList.refreshRows();
}

//======================================================================================================================
// Categories

void PluginsPopUpComponent::refreshCategories()
{
    setTitle(isForInstrument() ? "Sounds" : "Effects");
    std::vector<TextListEntry> rows;

    // The row number is not the id: in insert mode the rows are All, Favourites, AudioFX and
    // Manufacturer, so audioFx, id 4, is row 2.
    for (const auto& category : categoryRows)
        if (isForInstrument() ? category.inInstrumentMode : category.inInsertMode)
            rows.push_back({ .text = category.text, .payload = category.id, .isLeaf = false });

    categoryList.setEntries(std::move(rows));
    categoryList.selectRow(-1);
    categoryList.refreshRows();
}

void PluginsPopUpComponent::fillSubCategoryList()
{
    juce::StringArray names;

    // Called for internalSounds and manufacturer alone, so the other branch means the sound
    // groups.
    if (currentCategory == manufacturer)
        names = getManufacturers();
    else
        for (const auto* group : soundGroups)
            names.add(group);

    std::vector<TextListEntry> rows;

    for (int index = 0; index < names.size(); ++index)
        rows.push_back({ .text = names[index], .payload = index, .isLeaf = false });

    middleList.setEntries(std::move(rows));
    middleList.selectRow(-1);
    middleList.refreshRows();
}

void PluginsPopUpComponent::clearSearch()
{
    // Without a notification, since textEditorTextChanged would otherwise call selectCategory from
    // inside selectCategory. The entry list is therefore told directly.
    searchField.setText({}, juce::dontSendNotification);
    entryList.setSearchText({});
}

// Starts the category afresh. currentCategory has to be set before the lists are shown, because
// their filters take a copy of it when they are made.
void PluginsPopUpComponent::selectCategory(int category)
{
    currentCategory = category;
    currentSubCategory.clear();

    entryList.selectRow(-1);
    entryList.setViewPosition(0, 0);
    hideFinalSelectionList();
    clearSearch();

    switch (category)
    {
        case all:
            showSearchList();
            break;
        case favourites:
            showFavoritesList();
            break;
        // These two need a second step: the entries stay hidden until selectSubCategory has a
        // group or maker to filter by.
        case internalSounds:
        case manufacturer:
            middleList.setVisible(true);
            fillSubCategoryList();
            break;
        // Instruments and AudioFX have no sub-categories, so their entries show at once.
        default:
            middleList.setVisible(false);
            entryList.showPrimaryText = false;
            entryList.repaint();
            showFinalSelectionList();
            break;
    }

    // The columns depend on whether middleList is visible, which may just have changed.
    resized();
    repaint();
}

void PluginsPopUpComponent::selectSubCategory(const juce::String& name)
{
    // Stored first, because the filter made in showFinalSelectionList copies it.
    currentSubCategory = name;
    entryList.showPrimaryText = false;
    entryList.repaint();
    showFinalSelectionList();
    resized();
}

// In instrument mode both built-in sounds and instrument plug-ins pass; in insert mode effects
// alone do.
bool PluginsPopUpComponent::fitsMode(const FinalEntry& entry) const
{
    return isForInstrument() ? entry.isInternalSound || entry.isInstrumentPlugin : entry.isEffectPlugin;
}

void PluginsPopUpComponent::hideFinalSelectionList()
{
    entryList.filter = nullptr;
    entryList.refreshRows();
    entryList.setVisible(false);
}

// Serves All and any search typed in a category with its own lists. The middle column goes and the
// sub-category is cleared, so a search started inside one group or maker covers the whole
// category.
void PluginsPopUpComponent::showSearchList()
{
    entryList.showPrimaryText = true;
    entryList.repaint();
    currentSubCategory.clear();
    entryList.filter = [this, category = currentCategory](const Row& row)
    {
        const auto* entry = finalEntryOf(row);

        // Unlisted rows drop out here, so the "No Instrument" row seen under Instruments
        // disappears while a search is on.
        if (entry == nullptr || !fitsMode(*entry) || !entry->listed)
            return false;

        switch (category)
        {
            case all:
                return true;
            case internalSounds:
                return entry->isInternalSound;
            case instruments:
                return entry->isInstrumentPlugin;
            case audioFx:
                return entry->isEffectPlugin;
            // No maker is picked during a search, so every maker's plug-ins of the current kind
            // pass.
            case manufacturer:
                return isForInstrument() ? entry->isInstrumentPlugin : entry->isEffectPlugin;
            default:
                return false;
        }
    };
    entryList.refreshRows();
    entryList.setVisible(true);
    middleList.setVisible(false);
    resized();
}

void PluginsPopUpComponent::showFavoritesList()
{
    entryList.showPrimaryText = true;
    entryList.repaint();
    clearSearch();
    // The favourites are held by reference, so the filter sees the stars as they are each time it
    // runs, not as they were when it was made.
    entryList.filter = [this, &favourites = processor.getFavoritePlugins()](const Row& row)
    {
        const auto* entry = finalEntryOf(row);
        return entry != nullptr && fitsMode(*entry) && entry->listed && favourites.contains(row.text);
    };
    entryList.refreshRows();
    entryList.setVisible(true);
    middleList.setVisible(false);
}

// Shows the last step of a choice, for one group, one maker or a whole plug-in category, and marks
// the row that the engine uses now. Unlike the search list it does not ask for listed, so plug-ins
// without a maker show up too.
void PluginsPopUpComponent::showFinalSelectionList()
{
    entryList.setSearchText({});
    entryList.filter = [this, category = currentCategory, group = currentSubCategory](const Row& row)
    {
        const auto* entry = finalEntryOf(row);

        if (entry == nullptr || !fitsMode(*entry))
            return false;

        switch (category)
        {
            case internalSounds:
                return entry->isInternalSound && entry->category == group;
            case instruments:
                return entry->isInstrumentPlugin;
            case audioFx:
                return entry->isEffectPlugin;
            case manufacturer:
                return entry->info.manufacturer == group;
            default:
                return false;
        }
    };
    entryList.refreshRows();
    entryList.setVisible(true);
    entryList.selectRow(-1);
    entryList.setViewPosition(0, 0);

    if (const auto current = findCurrentInstrumentEntry())
    {
        // The row to select is a position in the filtered list, so it is searched for here and not
        // in entries.
        const auto& shown = entryList.getVisibleEntries();

        for (int index = 0; index < static_cast<int>(shown.size()); ++index)
        {
            const auto* entry = finalEntryOf(shown[static_cast<size_t>(index)]);

            if (entry != nullptr && entry->info.identifier == current->info.identifier
                && entry->info.format == current->info.format)
            {
                // Both guards are for marking the row without choosing it: chooseEntry would
                // otherwise load the instrument again and close the pop-up. They are undone when
                // the scope ends.
                const juce::ScopedValueSetter<bool> selfSelected(selecting, true);
                const juce::ScopedValueSetter<bool> silent(entryList.suppressSelectionCallback, true);
                entryList.selectRow(index);
                break;
            }
        }
    }

    resized();
}

void PluginsPopUpComponent::textEditorTextChanged(juce::TextEditor&)
{
    if (currentCategory == none)
        return;

    const auto text = searchField.getText();
    entryList.setSearchText(text);

    // The filters of All and Favourites already cover all that can be searched there, so the new
    // text is enough.
    if (currentCategory == all || currentCategory == favourites)
        return;

    // Once the field is empty, the category returns to its first state: for Internal Sounds, the
    // groups come back with none selected.
    if (text.isNotEmpty())
        showSearchList();
    else
        selectCategory(currentCategory);
}

//======================================================================================================================
// Choosing

Playback::PlaybackEngine* PluginsPopUpComponent::findEngine() const
{
    // The engine is looked up by uid on each use and not kept, so one that has gone gives null and
    // not a stale pointer.
    const auto engines = processor.getPlaybackEngineManager();
    return engines != nullptr ? engines->getEngine(static_cast<Core::Sequencer::Uid>(options.engineUid)) : nullptr;
}

void PluginsPopUpComponent::chooseEntry(const Row& row)
{
    if (selecting)
        return;

    if (const auto* entry = finalEntryOf(row))
    {
        // A copy, so that it stays whole even if applying it leads to the rows being replaced.
        const auto info = entry->info;

        if (entry->isInternalSound)
            openInternalSound(info);
        else if (entry->isInstrumentPlugin)
            openPlugin(info);
        else if (entry->isEffectPlugin)
            openInsert(info);
    }

    // Closes whether or not an engine was there to take the choice.
    setVisible(false);
}

void PluginsPopUpComponent::openInternalSound(const PluginInfo& info)
{
    using Core::Sampler::SoundManager;

    // An empty identifier stands for "No Instrument" and clears the engine's instrument.
    if (info.identifier.isEmpty())
    {
        if (auto* engine = findEngine())
            engine->setInstrumentId({});

        return;
    }

    // Finds the sound by making each one's id again and comparing. If none matches, the engine
    // keeps what it has.
    for (const auto& sound : processor.getSoundLibrary().getInstruments())
    {
        if (SoundManager::makeInternalInstrumentId(sound.id) != info.identifier.toStdString())
            continue;

        // The samples are asked for before the engine is given the id, and also when there is no
        // engine.
        processor.getSoundManager().loadSelectedSoundSamples(sound.id);

        if (auto* engine = findEngine())
            engine->setInstrumentId(info.identifier);

        return;
    }
}

void PluginsPopUpComponent::openPlugin(const PluginInfo& info)
{
    auto* engine = findEngine();

    if (engine == nullptr)
        return;

    // A plug-in that has left the list since the rows were made leaves the instrument as it is.
    if (info.identifier.isEmpty())
        engine->setInstrumentId({});
    else if (const auto description = processor.getPluginManager().findPluginDescription(info.identifier))
    {
        engine->setInstrumentId(description->createIdentifierString());
        engine->showInstrumentEditor();
    }
}

// Works as openPlugin does, but on the slot in options.insertSlot: an empty identifier clears the
// slot, and a plug-in that is no longer found leaves it alone.
void PluginsPopUpComponent::openInsert(const PluginInfo& info)
{
    auto* engine = findEngine();

    if (engine == nullptr)
        return;

    if (info.identifier.isEmpty())
        engine->setInsertId({}, options.insertSlot);
    else if (const auto description = processor.getPluginManager().findPluginDescription(info.identifier))
    {
        engine->setInsertId(description->createIdentifierString(), options.insertSlot);
        engine->showInsertEditor(options.insertSlot);
    }
}

// Returns a copy, so the result stays valid when entries is rebuilt. It is empty without an
// engine, for an empty slot, or when no row of the current mode has the id.
std::optional<PluginsPopUpComponent::FinalEntry> PluginsPopUpComponent::findCurrentInstrumentEntry() const
{
    auto* engine = findEngine();

    if (engine == nullptr)
        return std::nullopt;

    // In insert mode the slot's effect is what is current.
    const auto id = isForInstrument() ? engine->getInstrumentId() : engine->getInsertId(options.insertSlot);

    // Leaving early also matters for the search below: the rows for none have empty identifiers,
    // and an empty id would match one of them.
    if (id.isEmpty() || id == AppConstants::unloadedSlotId)
        return std::nullopt;

    for (const auto& row : entries)
        if (const auto* entry = finalEntryOf(row); entry != nullptr && fitsMode(*entry) && entry->info.identifier == id)
            return *entry;

    return std::nullopt;
}

//======================================================================================================================
// Showing

void PluginsPopUpComponent::visibilityChanged()
{
    // The selection is cleared on hiding, so the next showing does not start from the last choice.
    if (!isVisible())
    {
        entryList.selectRow(-1);
        entryList.setViewPosition(0, 0);
        return;
    }

    // A scan may have changed the list since the rows were made.
    auto& plugins = processor.getPluginManager();
    plugins.buildPluginList();

    if (identifiersOf(plugins.getKnownPlugins()) != listedIdentifiers)
        buildEntries();

    // The options may ask for the other mode this time, so the title and categories are made anew
    // on each showing.
    refreshCategories();
    categoryList.setViewPosition(0, 0);
    hideFinalSelectionList();
    // Comes last because it needs the fresh entries and category rows, and because
    // hideFinalSelectionList would hide what it opens.
    preselectCurrentInstrument();
}

// Walks the columns as a user would. For a sound in the group "Bass" it selects category row 2,
// whose callback fills middleList, then row 5 there, whose callback shows the entries and marks
// the sound.
void PluginsPopUpComponent::preselectCurrentInstrument()
{
    const auto current = findCurrentInstrumentEntry();

    if (!current.has_value())
        return;

    const auto rowOf = [this](int id)
    {
        const auto& rows = categoryList.getVisibleEntries();

        // The payload is read without a null check, so each category row must carry an int, as
        // refreshCategories gives it.
        for (int index = 0; index < static_cast<int>(rows.size()); ++index)
            if (const auto* rowId = std::any_cast<int>(&rows[static_cast<size_t>(index)].payload); *rowId == id)
                return index;

        return -1;
    };

    if (current->isInternalSound)
    {
        categoryList.selectRow(rowOf(internalSounds));
        // Read after the category is selected, since it is that selection which fills the middle
        // list.
        const auto& groups = middleList.getVisibleEntries();

        for (int index = 0; index < static_cast<int>(groups.size()); ++index)
            if (groups[static_cast<size_t>(index)].text == current->category)
                return middleList.selectRow(index);

        middleList.setViewPosition(0, 0);
    }
    else
        categoryList.selectRow(rowOf(current->isInstrumentPlugin ? instruments : audioFx));
}

//======================================================================================================================
// Layout

void PluginsPopUpComponent::resized()
{
    PopUpComponent::resized();

    const auto panel = getPanelArea().toNearestInt();
    auto content = getContentArea().toNearestInt();
    searchField.setBounds(panel.getX() + 16, panel.getY() + 19, searchWidth, searchHeight);

    categoryList.setBounds(content.removeFromLeft(std::min(content.getWidth(), columnWidth)));

    // A hidden middle column takes no room: content 800 wide leaves 288 for the entries with it
    // and 544 without. Code that shows or hides it must have resized run afterwards.
    if (middleList.isVisible())
        middleList.setBounds(content.removeFromLeft(std::min(content.getWidth(), columnWidth)));

    entryList.setBounds(content);
}

void PluginsPopUpComponent::paintOverChildren(juce::Graphics& g)
{
    // The dividers are drawn over the lists, on the last pixel column inside each, so the layout
    // needs no gap for them.
    PopUpComponent::paintOverChildren(g);
    g.setColour(juce::Colours::black.withAlpha(0.15f));

    for (const auto* list : { &categoryList, &middleList })
        if (list->isVisible() && list->getNumRows() > 0)
            g.fillRect(list->getRight() - 1, list->getY(), 1, list->getHeight());
}
} // namespace Orvanta::UI::Layout
