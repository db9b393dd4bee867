#pragma once

#include "analysis/detection/DetectionChordSetManager.h"
#include "core/data/chord_sets/ChordSet.h"
#include "core/data/chord_sets/UserChordSetsWatcher.h"
#include "platform/FileChooser.h"
#include "ui/components/controls/TextPillButton.h"
#include "ui/components/fields/SearchTextEditor.h"
#include "ui/components/lists/TextFavoriteList.h"
#include "ui/components/scrolling/ViewportWithScrollbar.h"
#include "ui/layout/browse/BrowseComponent.h"
#include "ui/layout/browse/panels/WelcomeComponent.h"
#include "ui/layout/browse/scales/AllScalesComponent.h"

namespace Orvanta::UI::Layout
{
/** What a row of the search and favourites list carries. */
struct BrowseFinalEntry
{
    /** The payload of a row; null for a row that carries none. */
    static const BrowseFinalEntry* of(const Components::TextFavoriteListEntry& entry)
    {
        return std::any_cast<BrowseFinalEntry>(&entry.payload);
    }

    juce::String browseCategory;
    Core::Data::ChordSetPtr chordSet;
    bool isChordSet = true;
};

/** The chord-set browser of the Browse page: the categories, the subfolders of the chosen one and its chord sets, side
    by side in columns of 44-pixel rows, with a search over the chosen category. "All Scales" shows the scale browser
    in place of the sets, "User" adds folder management and import, and "Detect" lists the detections. A choice goes
    into the Browse state (for "Detect", onto the detection track), and the category and subfolder into the saved
    state. Message thread only. */
class BrowseComponent::ChordSetList final : public juce::Component,
                                            private State::Browse::Listener,
                                            private juce::TextEditor::Listener,
                                            public Plugin::DetectionChordSetManager::Observer
{
public:
    class MenuComponent;
    class EntriesComponent;

    enum class Category
    {
        detect = 0,
        allScales = 1,
        commonProgressions = 2,
        uncommonProgressions = 3,
        genres = 4,
        artists = 5,
        moods = 6,
        user = 7,
        favourites = 8
    };

    enum class Column
    {
        entries = 0,
        subfolders = 1,
        categories = 2
    };

    static constexpr int indexOf(Category category) { return static_cast<int>(category); }

    static constexpr int rowHeight = 44;
    static constexpr int categoriesWidth = 300;
    static constexpr int maximumMoodSuffixLength = 100;

    /** Between the parts of a chord set's path, and of a favourite's id. */
    static const juce::String pathSeparator;

    ChordSetList(Plugin::PluginAudioProcessor& processor, bool showWelcome);
    ~ChordSetList() override;

    void selectNextChordSet();
    void selectPreviousChordSet();
    void clearChordSetSelection();
    void leaveAllScalesView();

    /** The part of the list above the scale panel; the page sets it before each layout. */
    void setVisibleHeight(int height) { visibleHeight = height; }
    int getVisibleHeight() const { return visibleHeight; }

    void chooseCategory(int index);
    void chooseSubfolder(int index);
    void chooseEntry(int index);
    /** Whether choosing a set puts its chords on its row, as a click on it does. */
    enum class Load
    {
        chords,
        nothing
    };

    void selectChordSet(const Core::Data::ChordSetPtr& chordSet, bool fromSearch, Load load = Load::chords);

    void reloadUserChordSets();
    void reloadDetectionChordSets();

    /** The sets listed under a category and subfolder; with no subfolder, those of all its subfolders. */
    Core::Data::ChordSetPtrs getChordSets(const juce::String& category, const juce::String& subfolder) const;
    juce::StringArray getSubfolderNames(const juce::String& category) const;
    juce::StringArray getSubfolderDisplayTexts() const;

    /** Clicks on the import button. */
    void importChordSets();

    const juce::String& getCurrentCategory() const { return currentCategory; }
    int getCurrentCategoryIndex() const { return currentCategoryIndex; }
    const juce::String& getCurrentSubfolder() const { return currentSubfolder; }
    int getCurrentSubfolderIndex() const { return currentSubfolderIndex; }
    const juce::Uuid& getSelectedChordSetId() const { return selectedChordSetId; }
    bool isAllScalesShown() const { return allScalesShown; }
    Column getFocusedColumn() const { return focusedColumn; }

    MenuComponent& getCategoriesColumn() const { return *categories; }
    MenuComponent& getSubfoldersColumn() const { return *subfolders; }
    EntriesComponent& getEntriesColumn() const { return *entries; }
    Components::ViewportWithScrollbar& getCategoriesViewport() { return categoriesViewport; }
    Components::ViewportWithScrollbar& getSubfoldersViewport() { return subfoldersViewport; }
    Components::ViewportWithScrollbar& getEntriesViewport() { return entriesViewport; }
    Components::ViewportWithScrollbar& getAllScalesViewport() { return allScalesViewport; }
    Components::AllScalesComponent& getAllScalesBrowser() { return allScalesBrowser; }
    Components::WelcomeComponent& getWelcomePanel() { return welcomePanel; }
    void hideWelcome();
    Components::SearchTextEditor& getSearchField() { return searchField; }
    Components::TextFavoriteList& getSearchList() { return searchList; }
    Components::TextPillButton& getImportButton() { return importButton; }
    juce::Label& getSelectCategoryLabel() { return selectCategoryLabel; }

    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType) override { updateFocusHighlight(); }
    void focusLost(FocusChangeType) override { updateFocusHighlight(); }
    void focusOfChildComponentChanged(FocusChangeType) override { updateFocusHighlight(); }
    void resized() override;

    void detectionSaved(const juce::Uuid& chordSetUuid) override;

private:
    void selectedChordSetChanged(const State::Browse::ChordSetPtr& chordSet) override;
    void selectedScaleChanged(const State::Browse::ScalePtr& scale) override;
    void textEditorTextChanged(juce::TextEditor&) override { searchTextChanged(); }
    void textEditorReturnKeyPressed(juce::TextEditor&) override { searchTextChanged(); }

    void updateForCategory(int index);
    void refreshEntries();
    void searchTextChanged();
    void showSearchList();
    void showFavoritesList();
    void resetSearchList();
    void rebuildSearchEntries();

    /** Lists the results of the search or favourites list that is showing from the library as it now is, keeping the
        search text, the scroll position and the chosen result while it is still found. */
    void rereadShownSearchList();

    void restoreFrom(const Core::Data::ChordSetPtr& chordSet);

    /** After a delete from a detection's menu: a chosen detection that is gone takes its chords off the Detect row,
        which showed them, and leaves nothing chosen, as the delete-all button does. */
    void letGoOfDeletedDetection();
    Core::Data::ChordSetPtrs getEntriesToShow() const;
    void moveSelection(int step);
    void updateFocusHighlight();
    void scrollToSelectedRows();
    void storeChoice(const juce::String& category, const juce::String& subfolder);

    /** Every set of the library as a search entry, made once until a folder reloads. */
    const std::vector<Components::TextFavoriteListEntry>& getSearchEntries();

    /** The uuids of the sets listed under any mood, which carry the categories they came from. */
    const std::set<juce::Uuid>& getMoodSetIds();

    Plugin::PluginAudioProcessor& processor;

    juce::Label selectCategoryLabel;
    bool noCategoryChosenYet = true;

    juce::StringArray categoryNames;

    juce::String currentCategory;
    juce::String selectedChordSetCategory;
    int currentCategoryIndex = -1;
    juce::String currentSubfolder;
    juce::String selectedChordSetSubfolder;
    int currentSubfolderIndex = -1;
    juce::Uuid selectedChordSetId = juce::Uuid::null();
    bool allScalesShown = false;

    Components::ViewportWithScrollbar categoriesViewport { true, false };
    std::unique_ptr<MenuComponent> categories;
    Components::ViewportWithScrollbar subfoldersViewport { true, false };
    std::unique_ptr<MenuComponent> subfolders;
    bool subfolderColumnShown = false;

    Components::SearchTextEditor searchField { "Search..." };

    Components::ViewportWithScrollbar entriesViewport { true, false };
    std::unique_ptr<EntriesComponent> entries;

    Components::ViewportWithScrollbar allScalesViewport { true, false };
    Components::AllScalesComponent allScalesBrowser;

    Components::TextPillButton importButton { "Import Chord Sets" };
    std::unique_ptr<Platform::FileChooser> importChooser;

    int visibleHeight = 0;
    Column focusedColumn = Column::categories;
    bool categoryChangeInProgress = false;

    Components::TextFavoriteList searchList;
    Components::WelcomeComponent welcomePanel;

    std::optional<std::vector<Components::TextFavoriteListEntry>> searchEntries;
    std::optional<std::set<juce::Uuid>> moodSetIds;

    std::unique_ptr<Core::Data::UserChordSetsWatcher> userWatcher;
    std::unique_ptr<Core::Data::UserChordSetsWatcher> detectionWatcher;
    std::optional<Core::Sequencer::ScopedObserver<ChordSetList, Plugin::DetectionChordSetManager>>
        detectionRegistration;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ChordSetList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChordSetList)
};
} // namespace Orvanta::UI::Layout
