/*
 * Fills the browser's columns from the chord-set library and keeps them in step with the Browse
 * state and the saved state. A category choice runs down through updateForCategory and, where
 * there are subfolders, chooseSubfolder to refreshEntries; a chosen row ends in selectChordSet,
 * which stores the category and subfolder and then passes on the set's uuid. Changes from outside
 * come back through restoreFrom, which rebuilds the columns from the stored names, while folder
 * reloads replay the category choice. Layout depends on visibility, so the viewports are shown or
 * hidden before resized runs.
 */
#include "ui/layout/browse/ChordSetList.h"

#include "analysis/detection/DetectionChordSetManager.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/parameters/ParameterIds.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/browse/ChordSetListColumns.h"
#include "ui/style/Fonts.h"
#include "ui/utility/ViewConstants.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Data::ChordSetPtr;
using Core::Data::ChordSetPtrs;
using Core::Data::ChordSets;
using Category = BrowseComponent::ChordSetList::Category;

constexpr int columnWidth = BrowseComponent::ChordSetList::categoriesWidth;
constexpr int columnViewportMargin = 3;
const juce::Rectangle<int> selectCategoryLabelArea { 683, 99, 226, 32 };
const juce::Rectangle<int> searchFieldArea { 320, 8, 170, 28 };
const juce::Rectangle<int> importButtonArea { 850, 8, 170, 28 };
constexpr int welcomeLeft = 523;
constexpr int allScalesRowHeight = 48;
constexpr float selectCategoryFontHeight = 24.0f;

// The enum value is the index into browseCategories, so the order of the enum and of that array
// must stay the same. The constructor copies the array into categoryNames, which relies on the
// same order for its lookups by name.
juce::String categoryName(Category category)
{
    return UI::ViewConstants::browseCategories[static_cast<size_t>(category)];
}

/** The catalogue's sets filed under the subfolders of one category; null for the categories that have none. */
const Core::Data::ChordSetGroups* groupsOf(const ChordSets& library, int category)
{
    // The result points into the library, so callers use it at once and do not keep it across a
    // reload.
    const auto& catalogue = library.getCatalogue();

    switch (static_cast<Category>(category))
    {
        case Category::commonProgressions:
            return &catalogue.getCommonProgressions();
        case Category::uncommonProgressions:
            return &catalogue.getUncommonProgressions();
        case Category::genres:
            return &catalogue.getSongSets();
        case Category::artists:
            return &catalogue.getArtistSets();
        case Category::moods:
            return &catalogue.getSetsByMood();
        case Category::user:
            return &library.getUserSetsBySubfolder();
        // Detect, All Scales and Favourites end here, as does an index outside the enum. Callers
        // test for null before they read any groups.
        default:
            return nullptr;
    }
}

// Needs the bare progression name: a text that already carries its mood in brackets does not
// match. An empty result means that no mood is known, and callers then add no suffix.
juce::String moodOf(const juce::String& progression)
{
    for (const auto& [name, mood] : UI::ViewConstants::progressionMoods)
        if (progression == juce::String(name.data(), name.size()))
            return juce::String(mood.data(), mood.size());

    return {};
}

void setColumnViewport(Components::ViewportWithScrollbar& viewport, juce::Component& content)
{
    // The false leaves ownership with the list. The columns belong to unique_ptrs and the scale
    // browser is a plain member, so a viewport that deleted its content would free them a second
    // time.
    viewport.setViewedComponent(&content, false);
    viewport.setScrollbarsResizable(false);
    viewport.setScrollbarMargin(columnViewportMargin);
}

/** Keeps the view where it was, as far as the new content allows. */
void setViewportBounds(Components::ViewportWithScrollbar& viewport, juce::Rectangle<int> bounds, int contentHeight)
{
    // Read before the bounds and the content size change, since either change can move the view.
    // It is put back last, when the content has its new height and the position can be limited
    // against it.
    const auto position = viewport.getViewPosition();
    viewport.setBounds(bounds);

    if (auto* content = viewport.getViewedComponent())
        content->setSize(bounds.getWidth(), contentHeight);

    viewport.setViewPosition(position);
}
} // namespace

// The separator holds a character outside ASCII, so it is read explicitly as UTF-8; the plain
// juce::String constructor for char pointers expects ASCII only.
const juce::String BrowseComponent::ChordSetList::pathSeparator = juce::String::fromUTF8(" \xc2\xb7 ");

BrowseComponent::ChordSetList::ChordSetList(Plugin::PluginAudioProcessor& processorToUse, bool showWelcome)
    : processor(processorToUse),
      categories(std::make_unique<MenuComponent>(processorToUse)),
      subfolders(std::make_unique<MenuComponent>(processorToUse)),
      entries(std::make_unique<EntriesComponent>(processorToUse)),
      allScalesBrowser(processorToUse.getAllScalesFilters()),
      searchList(processorToUse, processorToUse.getFavoriteChordSets()),
      welcomePanel(processorToUse)
{
    selectCategoryLabel.setText("Select a Category", juce::dontSendNotification);
    selectCategoryLabel.setFont(Style::getMediumTypeface().withHeight(selectCategoryFontHeight));
    selectCategoryLabel.setColour(juce::Label::textColourId, ChordSetColumnStyle::text);
    selectCategoryLabel.setJustificationType(juce::Justification::centred);
    // Clicks on the label's area go through to whatever lies beneath it.
    selectCategoryLabel.setInterceptsMouseClicks(false, false);

    // Filled in array order, so that indexOf(Category) gives the position of a name here and a
    // name looked up here gives the category back.
    for (const auto* name : ViewConstants::browseCategories)
        categoryNames.add(name);

    processor.getBrowse().addListener(this);
    detectionRegistration.emplace(*this, processor.getDetectionChordSetManager());
    setWantsKeyboardFocus(true);

    // The folder is tested once, at construction. If it is not there, userWatcher stays null,
    // which the destructor allows for.
    if (const auto userFolder = Plugin::getChordSetsFolder(); userFolder.isDirectory())
    {
        // The callback holds a weak reference because a notification may still be under way when
        // the list is deleted; it then finds null and does nothing.
        userWatcher =
            std::make_unique<Core::Data::UserChordSetsWatcher>(userFolder,
                                                               [weak = juce::WeakReference<ChordSetList>(this)]
                                                               {
                                                                   if (auto* list = weak.get())
                                                                       list->reloadUserChordSets();
                                                               });
        userWatcher->attachToThread(processor.getFileWatcherThread());
    }

    if (const auto detectionFolder = Plugin::getDetectionFolder(); detectionFolder.isDirectory())
    {
        detectionWatcher =
            std::make_unique<Core::Data::UserChordSetsWatcher>(detectionFolder,
                                                               [weak = juce::WeakReference<ChordSetList>(this)]
                                                               {
                                                                   if (auto* list = weak.get())
                                                                       list->reloadDetectionChordSets();
                                                               });
        detectionWatcher->attachToThread(processor.getFileWatcherThread());
    }

    using namespace Components::ListColours;
    // The colours are ARGB with the alpha byte first: 0x66 is 102 of 255, so this separator is
    // black at 40 percent.
    searchList.setColour(separator, juce::Colour(0x66000000));
    searchList.setColour(edgeLines, juce::Colour(0x0DFFFFFF));
    searchList.setColour(selectedBackground, juce::Colour(0xFF2A2A2A));
    searchList.setColour(hoveredBackground, juce::Colour(0x662A2A2A));
    searchList.setColour(background, juce::Colour(0xFF1C1C1C));
    searchList.setColour(highlightedText, juce::Colour(0xE6FFFFFF));
    searchList.setColour(text, juce::Colour(0x73FFFFFF));
    searchList.setRowHeight(rowHeight);
    searchList.onSelectionChanged = [this](const std::optional<Components::TextFavoriteListEntry>& entry)
    {
        // Nothing happens when the selection is cleared, when the row carries no BrowseFinalEntry,
        // or when its entry is not a chord set. The true tells selectChordSet to take the category
        // from the set itself, since the columns may stand elsewhere.
        if (const auto* chosen = entry ? BrowseFinalEntry::of(*entry) : nullptr;
            chosen != nullptr && chosen->isChordSet)
            selectChordSet(chosen->chordSet, true);
    };

    addAndMakeVisible(selectCategoryLabel);

    categories->itemsProvider = [this] { return categoryNames; };
    categories->onSelect = [this](int index) { chooseCategory(index); };
    setColumnViewport(categoriesViewport, *categories);
    addAndMakeVisible(categoriesViewport);

    // The column shows the display texts, moods included, and these same texts become
    // currentSubfolder. Row numbers stay valid for getSubfolderNames too, because both lists have
    // the same order and length.
    subfolders->itemsProvider = [this] { return getSubfolderDisplayTexts(); };
    subfolders->onSelect = [this](int index) { chooseSubfolder(index); };
    // The search lists the sets of the folders as they now are.
    subfolders->onFoldersChanged = [this] { searchEntries.reset(); };
    setColumnViewport(subfoldersViewport, *subfolders);
    addChildComponent(subfoldersViewport);

    searchField.addListener(this);
    addChildComponent(searchField);

    importButton.onClick = [this] { importChordSets(); };
    addChildComponent(importButton);

    entries->onSelect = [this](int index) { chooseEntry(index); };
    // chooseEntry looks its row up in the same list that this provider gives, so a filter or a
    // sort added to one must be added to the other.
    entries->entriesProvider = [this] { return getEntriesToShow(); };
    entries->onDetectionListChanged = [this]
    {
        // The reload comes first, because letGoOfDeletedDetection asks the library whether the
        // chosen uuid still exists and would otherwise find the deleted set.
        reloadDetectionChordSets();
        letGoOfDeletedDetection();
    };
    entries->onUserSetSaved = [this](const juce::Uuid&) { reloadUserChordSets(); };
    setColumnViewport(entriesViewport, *entries);
    addChildComponent(entriesViewport);

    setColumnViewport(allScalesViewport, allScalesBrowser);
    addChildComponent(allScalesViewport);

    addChildComponent(searchList);
    searchList.setEntries(getSearchEntries());
    addChildComponent(welcomePanel);

    // The rows have to be listed before either branch below selects one of them.
    categories->refresh();

    // The stored tab is a category index, and 0 is Detect. Only another tab together with a
    // selected set restores the earlier choice; otherwise the list opens on Detect by the same
    // path as a click.
    if (const auto selected = processor.getBrowse().getSelectedChordSet();
        processor.getChordSetListTab() != 0 && selected != nullptr)
        restoreFrom(selected);
    else
        categories->onSelect(indexOf(Category::detect));

    scrollToSelectedRows();
    // Set last, because both branches above go through hideWelcome and would undo an earlier call.
    welcomePanel.setVisible(showWelcome);
}

BrowseComponent::ChordSetList::~ChordSetList()
{
    // The watchers stop first, so that no folder report starts a reload while the list is being
    // taken down. Either pointer is null if its folder was missing at construction.
    for (auto* watcher : { userWatcher.get(), detectionWatcher.get() })
        if (watcher != nullptr)
            watcher->detachFromThread();

    searchField.removeListener(this);
    processor.getBrowse().removeListener(this);
    // Ends the registration by hand rather than with the members, so that no detection is reported
    // to a list whose children are already removed.
    detectionRegistration.reset();

    // Children that go take the keyboard focus with them, and it must not come back to a list half taken down.
    setWantsKeyboardFocus(false);
    removeAllChildren();
    userWatcher.reset();
    detectionWatcher.reset();
}

//======================================================================================================================
// What the columns list.

ChordSetPtrs BrowseComponent::ChordSetList::getChordSets(const juce::String& category,
                                                         const juce::String& subfolder) const
{
    const auto index = categoryNames.indexOf(category);
    const auto& library = processor.getChordSetLibrary();

    // An unknown name gives -1 from indexOf. Together with Favourites and All Scales it lists no
    // sets here, as those two are shown by other components.
    if (index < 0 || index >= indexOf(Category::favourites) || index == indexOf(Category::allScales))
        return {};

    // Detections have no real subfolders, so the subfolder argument is ignored.
    if (index == indexOf(Category::detect))
        return library.getDetectionSets();

    const auto* groups = groupsOf(library, index);

    if (groups == nullptr)
        return {};

    // Without a subfolder the sets of the whole category are meant. The user's come from the
    // library's own list instead of being gathered from the groups.
    if (subfolder.isEmpty())
        return index == indexOf(Category::user) ? library.getUserSets() : groups->getAllSets();

    // Common progressions are passed in as shown, with the mood behind the name, while the groups
    // are keyed by the bare name. "Name (Mood)" is cut at " (" to "Name"; a bare name has nothing
    // to cut and passes unchanged.
    const auto name = index == indexOf(Category::commonProgressions)
                          ? subfolder.upToFirstOccurrenceOf(" (", false, false)
                          : subfolder;
    return groups->getSets(name);
}

juce::StringArray BrowseComponent::ChordSetList::getSubfolderNames(const juce::String& category) const
{
    const auto index = categoryNames.indexOf(category);

    if (index == indexOf(Category::detect))
        return { categoryName(Category::detect) };

    if (const auto* groups = index >= 0 ? groupsOf(processor.getChordSetLibrary(), index) : nullptr)
        return groups->getNames();

    return {};
}

juce::StringArray BrowseComponent::ChordSetList::getSubfolderDisplayTexts() const
{
    auto names = getSubfolderNames(currentCategory);

    // Names and index are read from two fields, so currentCategory and currentCategoryIndex must
    // be changed together before this is called.
    if (currentCategoryIndex != indexOf(Category::commonProgressions))
        return names;

    // Only the suffix is limited, to maximumMoodSuffixLength characters including its leading
    // space and bracket; the name itself is kept whole. The texts are changed in place, so row
    // numbers still match those of getSubfolderNames.
    for (auto& name : names)
        if (const auto mood = moodOf(name); mood.isNotEmpty())
            name += juce::String(" (" + mood + ")").substring(0, maximumMoodSuffixLength);

    return names;
}

ChordSetPtrs BrowseComponent::ChordSetList::getEntriesToShow() const
{
    // An empty subfolder has to stop here, since getChordSets would read it as a request for all
    // the sets of the category.
    if (noCategoryChosenYet || currentSubfolder.isEmpty())
        return {};

    return getChordSets(currentCategory, currentSubfolder);
}

//======================================================================================================================
// Choosing.

void BrowseComponent::ChordSetList::chooseCategory(int index)
{
    if (!juce::isPositiveAndBelow(index, categoryNames.size()))
        return;

    hideWelcome();
    focusedColumn = Column::categories;
    // Tells chooseSubfolder, which updateForCategory may call for row 0, that the user did not
    // choose a subfolder, so the focus stays on the categories column. chooseSubfolder clears the
    // flag when it is done.
    categoryChangeInProgress = true;
    currentCategory = categoryNames[index];
    currentCategoryIndex = index;
    categories->setSelectedIndex(index);

    if (noCategoryChosenYet)
    {
        selectCategoryLabel.setVisible(false);
        searchField.setVisible(true);
        noCategoryChosenYet = false;
    }

    searchField.clear();
    resetSearchList();
    // Comes after the first-choice block above, which shows the field whatever the category, so
    // that All Scales still ends up without it.
    searchField.setVisible(index != indexOf(Category::allScales));

    const auto inUser = index == indexOf(Category::user);
    importButton.setVisible(inUser);
    subfolders->setShowFolderMenu(inUser);

    // Written at each category choice, so leaving Detect for any other category sets the parameter
    // back to 0.
    processor.getParameterManager().setValue(ParameterIds::sectionATrackType,
                                             index == indexOf(Category::detect) ? 1 : 0);

    // The favourites are rows of the search list. updateForCategory still runs afterwards and
    // takes its last branch, which clears the subfolder and so leaves the entries column empty
    // beneath them.
    if (index == indexOf(Category::favourites))
    {
        searchList.showPrimaryText = true;
        searchField.clear();
        searchList.setSearchText({});
        showFavoritesList();
    }

    updateForCategory(index);
}

void BrowseComponent::ChordSetList::updateForCategory(int index)
{
    entries->setDetectMode(index == indexOf(Category::detect));

    // For categories without a visible subfolder column. The subfolders are hidden before resized
    // is called, which then moves the entries left into their place.
    const auto showEntries = [this]
    {
        subfoldersViewport.setVisible(false);
        refreshEntries();
        entriesViewport.setVisible(true);
        rebuildSearchEntries();
        resized();
        allScalesViewport.setVisible(false);
        subfolderColumnShown = false;
    };

    if (index == indexOf(Category::detect))
    {
        // The column itself stays hidden for Detect, but its row 0 is still selected, because
        // chooseSubfolder is what sets currentSubfolder and thereby lets the detections be listed.
        subfolders->refresh();
        subfolders->setSelectedIndex(0);
        subfolders->onSelect(0);
        showEntries();
    }
    else if (index == indexOf(Category::allScales))
    {
        // This branch returns early and stores the tab itself, since the common end of the method
        // would switch the scale browser off again.
        allScalesShown = true;
        allScalesViewport.setVisible(true);
        subfoldersViewport.setVisible(false);
        currentSubfolder = {};
        entriesViewport.setVisible(false);
        subfolderColumnShown = false;
        resized();
        repaint();
        processor.setChordSetListTab(index);
        return;
    }
    else if (index >= indexOf(Category::commonProgressions) && index <= indexOf(Category::user))
    {
        // Lists the rows of the new category before row 0 is selected. If there are none,
        // chooseSubfolder finds 0 out of range and leaves no subfolder chosen.
        subfolders->refresh();
        subfoldersViewport.setVisible(true);
        subfolders->setSelectedIndex(0);
        subfolders->onSelect(0);
        subfoldersViewport.setViewPosition(0, 0);
        subfolderColumnShown = true;
    }
    else
    {
        currentSubfolder = {};
        showEntries();
    }

    // The constructor reads this value back to decide between restoring a choice and opening on
    // Detect.
    processor.setChordSetListTab(index);
    allScalesShown = false;
    allScalesViewport.setVisible(false);
    resized();
    repaint();
}

void BrowseComponent::ChordSetList::chooseSubfolder(int index)
{
    if (!categoryChangeInProgress)
        focusedColumn = Column::subfolders;

    const auto names = getSubfolderNames(currentCategory);

    if (juce::isPositiveAndBelow(index, names.size()))
    {
        // The display text is kept, not the bare name. refreshEntries compares it with the
        // subfolder remembered for the chosen set, and getChordSets cuts the mood off again.
        currentSubfolder = getSubfolderDisplayTexts()[index];
    }
    else
    {
        currentSubfolder = {};
        index = -1;
    }

    currentSubfolderIndex = index;

    refreshEntries();
    entriesViewport.setVisible(true);
    rebuildSearchEntries();
    resized();
    // Another folder starts at its top. The reload methods, which also come through here,
    // therefore save the scroll position beforehand and put it back.
    entriesViewport.setViewPosition(0, 0);
    entries->repaint();
    categoryChangeInProgress = false;
}

void BrowseComponent::ChordSetList::refreshEntries()
{
    entries->refresh();

    // The chosen set stays chosen wherever the folder it was chosen in is listed again, also after that folder was
    // read afresh.
    if (currentCategory != selectedChordSetCategory || currentSubfolder != selectedChordSetSubfolder)
        return;

    const auto& shown = entries->getEntries();

    // Rows are matched by uuid, since a reload can move a set to another row. If the set is gone,
    // no row is selected here. The loop does not stop at a match, so of two rows with one uuid the
    // later would win.
    for (size_t row = 0; row < shown.size(); ++row)
        if (shown[row]->uuid == selectedChordSetId)
            entries->setSelectedIndex(static_cast<int>(row));
}

void BrowseComponent::ChordSetList::chooseEntry(int index)
{
    const auto sets = getChordSets(currentCategory, currentSubfolder);

    if (juce::isPositiveAndBelow(index, static_cast<int>(sets.size())))
        selectChordSet(sets[static_cast<size_t>(index)], false);

    // The focus moves to the entries even if the index was out of range and no set was chosen.
    focusedColumn = Column::entries;
    updateFocusHighlight();
}

// Remembers the set together with the category and subfolder it was chosen in, then loads it
// unless told not to. A null set leaves the earlier choice untouched.
void BrowseComponent::ChordSetList::selectChordSet(const ChordSetPtr& chordSet, bool fromSearch, Load load)
{
    if (chordSet == nullptr)
        return;

    selectedChordSetId = chordSet->uuid;
    juce::String category, subfolder;

    if (fromSearch)
    {
        // A search result can come from a category other than the one in the columns, so its place
        // is worked out from the set. If its subcategory is not among the subfolders, the
        // subfolder stays empty.
        category = ChordSets::getBrowseCategory(*chordSet);
        const auto names = getSubfolderNames(category);

        if (category == categoryName(Category::detect))
            subfolder = names[0];
        else if (names.contains(chordSet->subcategory))
            subfolder = chordSet->subcategory;

        // The entries column shows the mood beside a common progression, and that text is what is remembered.
        if (category == categoryName(Category::commonProgressions) && subfolder.isNotEmpty())
            if (const auto mood = moodOf(subfolder); mood.isNotEmpty())
                subfolder += " (" + mood + ")";
    }
    else
    {
        // A click in the entries column means that the selected rows of the other two columns are
        // the set's place.
        category = categories->getItems()[categories->getSelectedIndex()];
        subfolder = subfolders->getItems()[subfolders->getSelectedIndex()];

        if (category == categoryName(Category::detect))
            subfolder = getSubfolderNames(category)[0];
    }

    selectedChordSetSubfolder = subfolder;
    selectedChordSetCategory = category;
    // Has to come before the set is passed on: the Browse state reports the new set to
    // selectedChordSetChanged, and restoreFrom then reads this category and subfolder to place the
    // columns.
    storeChoice(category, subfolder);

    if (load == Load::nothing)
        return;

    // Detections go to the detection manager and leave the selected set of the Browse state as it
    // is.
    if (category == categoryName(Category::detect))
        processor.getDetectionChordSetManager().reloadDetectionChordSet(chordSet->uuid);
    else
        processor.getBrowse().setSelectedChordSet(chordSet->uuid);
}

void BrowseComponent::ChordSetList::letGoOfDeletedDetection()
{
    const auto isDetectionChosen =
        !selectedChordSetId.isNull() && selectedChordSetCategory == categoryName(Category::detect);

    // A detection the library still finds was not the one deleted, so its chords and its selection
    // stay.
    if (!isDetectionChosen || processor.getChordSetLibrary().findChordSet(selectedChordSetId) != nullptr)
        return;

    processor.getDetectionChordSetManager().resetDetection();
    clearChordSetSelection();
}

void BrowseComponent::ChordSetList::storeChoice(const juce::String& category, const juce::String& subfolder)
{
    auto& state = processor.getParameterManager().getState();
    // The null undo manager keeps the stored category and subfolder out of the undo history.
    state.setProperty(ViewConstants::categoryStateKey, category, nullptr);
    state.setProperty(ViewConstants::subCategoryStateKey, subfolder, nullptr);
}

//======================================================================================================================
// Following the Browse state and the detections.

void BrowseComponent::ChordSetList::selectedChordSetChanged(const State::Browse::ChordSetPtr& chordSet)
{
    restoreFrom(chordSet);
}

// Rebuilds the columns from the category and subfolder in the saved state; the set passed in only
// supplies the uuid and decides whether entries are shown. It sets the fields directly instead of
// calling chooseCategory, so it does not touch the track type parameter or the stored tab.
void BrowseComponent::ChordSetList::restoreFrom(const ChordSetPtr& chordSet)
{
    if (chordSet != nullptr)
        hideWelcome();

    const auto& state = processor.getParameterManager().getState();
    const auto category = state.getProperty(ViewConstants::categoryStateKey).toString();
    resetSearchList();
    // Emptied without notification, as otherwise searchTextChanged would run in the middle of the
    // restore.
    searchField.setText({}, juce::dontSendNotification);

    // No category was stored yet, so the columns beside the categories are hidden and the prompt
    // to select one is shown.
    if (category.isEmpty())
    {
        selectCategoryLabel.setVisible(true);
        subfoldersViewport.setVisible(false);
        entriesViewport.setVisible(false);
        allScalesViewport.setVisible(false);
        entries->setDetectMode(false);
        return;
    }

    // A stored name that is no longer a category leaves the current category and its row as they
    // were.
    if (const auto index = categoryNames.indexOf(category); index >= 0)
    {
        currentCategory = category;
        currentCategoryIndex = index;
        categories->setSelectedIndex(index);
        subfolderColumnShown = index >= indexOf(Category::allScales) && index <= indexOf(Category::user);
        allScalesShown = index == indexOf(Category::allScales);
        allScalesViewport.setVisible(allScalesShown);
        entries->setDetectMode(index == indexOf(Category::detect));
        importButton.setVisible(index == indexOf(Category::user));
        subfolders->setShowFolderMenu(index == indexOf(Category::user));
    }

    searchField.setVisible(true);
    const auto stored = state.getProperty(ViewConstants::subCategoryStateKey).toString();
    currentSubfolder = stored;

    if (stored.isNotEmpty())
    {
        const auto names = getSubfolderNames(currentCategory);
        const auto shown = getSubfolderDisplayTexts();
        const auto firstWord = [](const juce::String& text) { return text.upToFirstOccurrenceOf(" ", false, false); };
        // The stored text is looked up in steps: first as displayed, then as a bare name, which
        // also finds one saved without its mood.
        auto match = shown.indexOf(stored);
        const auto exact = match >= 0 || names.contains(stored);

        if (match < 0)
            match = names.indexOf(stored);

        // As a last step for common progressions, the texts up to the first space are compared, so
        // a stored "A-B (Old)" still finds "A-B" if its mood text has changed. The first row that
        // fits is taken.
        if (match < 0 && currentCategoryIndex == indexOf(Category::commonProgressions))
            for (int j = 0; j < names.size() && match < 0; ++j)
                if (firstWord(names[j]) == firstWord(stored))
                    match = j;

        if (match >= 0)
        {
            currentSubfolderIndex = match;
            // Takes the text as it is displayed now, even if an older form was stored, so that
            // later comparisons with currentSubfolder hold.
            currentSubfolder = shown[match];
            subfolders->refresh();
            subfolders->setSelectedIndex(match);

            // An inexact match comes only from common progressions, so Detect is the one category
            // for which a match does not show the subfolder column.
            if (!exact || currentCategoryIndex != indexOf(Category::detect))
                subfoldersViewport.setVisible(true);
        }
    }
    else
    {
        subfoldersViewport.setVisible(false);
    }

    if (chordSet != nullptr && !chordSet->uuid.isNull())
    {
        // This flag and the three remembered values below are set before refreshEntries: with the
        // flag still true no entries would be provided, and without the values the row of the set
        // would not be selected.
        noCategoryChosenYet = false;
        selectedChordSetId = chordSet->uuid;
        selectedChordSetCategory = currentCategory;
        selectedChordSetSubfolder = currentSubfolder;
        refreshEntries();
        entriesViewport.setVisible(true);
        rebuildSearchEntries();
        resized();
        selectCategoryLabel.setVisible(false);
    }
    else
    {
        entriesViewport.setVisible(false);
        selectCategoryLabel.setVisible(false);
    }

    resized();
}

void BrowseComponent::ChordSetList::selectedScaleChanged(const State::Browse::ScalePtr& scale)
{
    if (scale != nullptr)
        hideWelcome();
}

void BrowseComponent::ChordSetList::detectionSaved(const juce::Uuid& chordSetUuid)
{
    if (chordSetUuid.isNull())
        return;

    // The cached search entries do not include the new detection; dropping them makes the next
    // request build them again.
    searchEntries.reset();

    categories->setSelectedIndex(indexOf(Category::detect));
    // Runs the whole category choice, so the entries read below are the detections, whichever
    // category was open before.
    categories->onSelect(indexOf(Category::detect));

    const auto& shown = entries->getEntries();

    for (size_t row = 0; row < shown.size(); ++row)
    {
        if (shown[row]->uuid != chordSetUuid)
            continue;

        // The row holds the chords just saved. Loaded again, they would be new clips in place of those that the undo
        // history knows, and an undo of the take or the file that brought them would find nothing to take back.
        const auto index = static_cast<int>(row);
        entries->setSelectedIndex(index);
        selectChordSet(processor.getChordSetLibrary().findChordSet(chordSetUuid), false, Load::nothing);
        focusedColumn = Column::entries;
        updateFocusHighlight();
        // Scrolls the saved row to the top as far as the content allows: row 5 is at 5 * 44 = 220
        // pixels.
        entriesViewport.setViewPosition(0, index * rowHeight);
        return;
    }
}

void BrowseComponent::ChordSetList::reloadUserChordSets()
{
    processor.getChordSetLibrary().loadFolder(ChordSets::FolderKind::User, Plugin::getChordSetsFolder());
    // Dropped before the search list is read again below, which would otherwise show the sets from
    // before the reload.
    searchEntries.reset();

    // The watcher reads the folder while the user may be typing a search: that stays, and the columns beneath follow
    // the folder when the search ends.
    if (searchList.isVisible())
    {
        rereadShownSearchList();
        return;
    }

    const auto& items = subfolders->getItems();
    const auto chosen = subfolders->getSelectedIndex();
    // The name is remembered rather than the row, because a new folder can shift the rows: if one
    // is added above row 2, the chosen folder is found again at row 3.
    const auto chosenName = chosen >= 0 && chosen < items.size() ? items[chosen] : juce::String();

    if (currentCategoryIndex != indexOf(Category::user))
    {
        // Another category's subfolders are not the user's: the one chosen there stays chosen.
        subfolders->refresh();
        // If the name is no longer listed, indexOf gives -1 and no subfolder is selected.
        subfolders->setSelectedIndex(subfolders->getItems().indexOf(chosenName));
        return;
    }

    // The folders are listed afresh; the one that was chosen stays chosen while it is there, as after the program's
    // own create, rename or import, which the folder watcher reports a moment later, and the columns stay where they
    // were scrolled to.
    const auto subfoldersPosition = subfoldersViewport.getViewPosition();
    const auto entriesPosition = entriesViewport.getViewPosition();
    categories->onSelect(indexOf(Category::user));

    // If the chosen folder was removed or renamed, the first subfolder stays chosen, as the
    // category choice left it, and the columns stay at the top.
    if (const auto row = subfolders->getItems().indexOf(chosenName); chosenName.isNotEmpty() && row >= 0)
    {
        // The category choice has already listed row 0, so only another row needs to be chosen
        // again.
        if (row != subfolders->getSelectedIndex())
        {
            subfolders->setSelectedIndex(row);
            subfolders->onSelect(row);
        }

        subfoldersViewport.setViewPosition(subfoldersPosition);
        entriesViewport.setViewPosition(entriesPosition);
    }
}

void BrowseComponent::ChordSetList::reloadDetectionChordSets()
{
    // The folder watcher reports the program's own save too, which the library lists already, and which the list
    // showed when the save was done.
    if (!processor.getChordSetLibrary().refreshDetectionFolder(Plugin::getDetectionFolder()))
        return;

    searchEntries.reset();

    if (searchList.isVisible())
    {
        rereadShownSearchList();
        return;
    }

    if (currentCategoryIndex != indexOf(Category::detect))
    {
        // Detections are not in view here, so only the search entries need to follow the folder.
        rebuildSearchEntries();
        return;
    }

    // The detection that was chosen stays chosen while it is there (see refreshEntries), and in view.
    const auto position = entriesViewport.getViewPosition();
    categories->onSelect(indexOf(Category::detect));
    // Put back afterwards, because the category choice scrolls the entries to the top through
    // chooseSubfolder.
    entriesViewport.setViewPosition(position);
}

//======================================================================================================================
void BrowseComponent::ChordSetList::resized()
{
    const auto width = getWidth();
    // The height comes from setVisibleHeight and not from the component's bounds, so a new value
    // takes effect only at the next layout.
    const auto height = visibleHeight;
    const auto belowHeader = std::max(0, height - rowHeight);

    selectCategoryLabel.setBounds(selectCategoryLabelArea);
    setViewportBounds(categoriesViewport, { 0, 0, columnWidth, height }, categories->getItems().size() * rowHeight);

    // Hidden viewports are skipped and keep their old bounds, so whoever shows one has to call
    // resized afterwards.
    if (subfoldersViewport.isVisible())
        setViewportBounds(subfoldersViewport, { columnWidth, rowHeight, columnWidth, belowHeader },
                          subfolders->getItems().size() * rowHeight);

    searchField.setBounds(searchFieldArea);
    importButton.setBounds(importButtonArea);

    const auto subfoldersShown = subfoldersViewport.isVisible();

    if (entriesViewport.isVisible())
    {
        // With the subfolders shown the entries start at 2 * 300 = 600 pixels, otherwise at 300.
        // The width is kept from going negative in a narrow window.
        const auto x = subfoldersShown ? 2 * columnWidth : columnWidth;
        setViewportBounds(entriesViewport, { x, rowHeight, std::max(0, width - x), belowHeader },
                          static_cast<int>(entries->getEntries().size()) * rowHeight);
    }

    // A visible search list starts at 300 and covers the subfolder column too; while hidden, it
    // waits over the entries alone.
    const auto searchX = !subfoldersShown || searchList.isVisible() ? columnWidth : 2 * columnWidth;
    searchList.setBounds(searchX, rowHeight, std::max(0, width - searchX), belowHeader);

    // The content is one row taller than the number of rows: 10 rows give 10 * 48 + 48 = 528
    // pixels.
    if (allScalesViewport.isVisible())
        setViewportBounds(allScalesViewport, { columnWidth, 0, std::max(0, width - columnWidth), height },
                          allScalesBrowser.getNumRows() * allScalesRowHeight + allScalesRowHeight);

    // In a window narrower than welcomeLeft the panel starts at the right edge and gets a width of
    // 0, not a negative one. Its height is likewise 0 below 4 pixels, and 3 less than the visible
    // height from there on.
    const auto welcomeX = std::min(width, welcomeLeft);
    welcomePanel.setBounds(welcomeX, 0, width - welcomeX, height < 4 ? 0 : height - 3);
}
} // namespace Orvanta::UI::Layout
