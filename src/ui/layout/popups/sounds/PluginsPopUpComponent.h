#pragma once

#include "ui/components/fields/SearchTextEditor.h"
#include "ui/components/lists/TextFavoriteList.h"
#include "ui/components/lists/TextList.h"
#include "ui/components/popups/PopUpComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Orvanta::Playback
{
class PlaybackEngine;
}

namespace Orvanta::UI::Layout
{
/** The plug-in chooser: what an engine plays, a built-in sound, an instrument plug-in or nothing, or the effect of one
    of its insert slots. Categories on the left, sound groups or makers in the middle, the entries on the right, each
    with a star; a search covers the category. Choosing an entry applies it at once and closes the chooser. The entries
    follow the plug-in list, which a scan may change while the chooser lives. Message thread only. */
class PluginsPopUpComponent final : public Components::PopUpComponent,
                                    private juce::TextEditor::Listener,
                                    private FavoritesManager::FavoritesListener
{
public:
    /** One plug-in or built-in sound. */
    struct PluginInfo
    {
        juce::String name;
        juce::String manufacturer;
        juce::String identifier;
        juce::String format;

        bool operator<(const PluginInfo& other) const;
        juce::String getDisplayName() const;
    };

    /** What a row of the entry list stands for. */
    struct FinalEntry
    {
        PluginInfo info;
        bool isInternalSound = false;
        bool isInstrumentPlugin = false;
        bool isEffectPlugin = false;
        juce::String category;
        bool listed = false;
    };

    enum Category
    {
        none = -1,
        all = 0,
        favourites = 1,
        internalSounds = 2,
        instruments = 3,
        audioFx = 4,
        manufacturer = 5
    };

    static constexpr int columnWidth = 256;
    static constexpr auto noInstrument = "No Instrument";
    static constexpr auto noInsert = "No Insert";

    explicit PluginsPopUpComponent(Plugin::PluginAudioProcessor& processor);
    ~PluginsPopUpComponent() override;

    void visibilityChanged() override;
    void resized() override;
    void paintOverChildren(juce::Graphics& g) override;

    void selectCategory(int category);

    bool isForInstrument() const { return options.forInstrument != 0; }
    int getCurrentCategory() const { return currentCategory; }
    Components::TextList& getCategoryList() { return categoryList; }
    Components::TextList& getMiddleList() { return middleList; }
    Components::TextFavoriteList& getEntryList() { return entryList; }
    Components::SearchTextEditor& getSearchField() { return searchField; }

private:
    using Row = Components::TextFavoriteListEntry;

    void buildEntries();
    std::vector<PluginInfo> getPlugins(bool instruments);
    juce::StringArray getManufacturers();
    void refreshCategories();
    void fillSubCategoryList();
    void selectSubCategory(const juce::String& name);
    void hideFinalSelectionList();
    void showSearchList();
    void showFavoritesList();
    void showFinalSelectionList();
    void clearSearch();
    bool fitsMode(const FinalEntry& entry) const;
    void chooseEntry(const Row& row);
    void openInternalSound(const PluginInfo& info);
    void openPlugin(const PluginInfo& info);
    void openInsert(const PluginInfo& info);
    Playback::PlaybackEngine* findEngine() const;
    std::optional<FinalEntry> findCurrentInstrumentEntry() const;
    void preselectCurrentInstrument();

    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override { textEditorTextChanged(editor); }
    void favoriteChanged(const juce::String&, bool) override {}

    Plugin::PluginAudioProcessor& processor;
    Components::SearchTextEditor searchField { "Search..." };
    Components::TextList categoryList;
    Components::TextList middleList;
    Components::TextFavoriteList entryList;
    std::vector<Row> entries;

    /** The plug-in list that the entries were built from. */
    juce::StringArray listedIdentifiers;

    int currentCategory = none;
    juce::String currentSubCategory;
    bool selecting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginsPopUpComponent)
};
} // namespace Orvanta::UI::Layout
