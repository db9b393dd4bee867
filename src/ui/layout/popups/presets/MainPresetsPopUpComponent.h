#pragma once

#include "platform/FileChooser.h"
#include "platform/Folders.h"
#include "plugin/preferences/FavoritesManager.h"
#include "plugin/presets/PresetManager.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/fields/SearchTextEditor.h"
#include "ui/components/lists/TextFavoriteList.h"
#include "ui/components/lists/TextList.h"
#include "ui/components/popups/PopUpComponent.h"

namespace Orvanta::UI::Layout
{
/** What a preset row of the browser stands for. */
struct MainPresetsFinalEntry
{
    Plugin::Preset preset;
    bool selectable = true;
};

/** The preset browser: categories on the left, the presets of the chosen one on the right with a star each, and a
    search field. A click on a preset loads it and closes the browser. "Import" copies a preset file from anywhere
    into the user presets, after checking that it holds a state. Message thread only. */
class MainPresetsPopUpComponent final : public Components::PopUpComponent,
                                        private juce::TextEditor::Listener,
                                        private PresetManager::PresetManagerListener,
                                        private FavoritesManager::FavoritesListener
{
public:
    enum CategoryKind
    {
        none = -1,
        all = 0,
        favourites = 1,
        user = 2,
        import = 3,
        factory = 4
    };

    static constexpr int categoryColumnWidth = 256;
    static constexpr auto importTitle = "Import User Preset";

    explicit MainPresetsPopUpComponent(Plugin::PluginAudioProcessor& processor);
    ~MainPresetsPopUpComponent() override;

    void resized() override;
    void paintOverChildren(juce::Graphics& g) override;
    void visibilityChanged() override;

    void selectCategory(int kind);
    void importUserPreset();

    /** Copies the staged file into the user presets under this name, then offers to load it. */
    void importStagedPreset(const juce::File& staged, const juce::String& fileName, PresetManager::ImportMode mode);

    int getCurrentCategory() const { return currentCategory; }
    Components::TextList& getCategoryList() { return categoryList; }
    Components::TextFavoriteList& getPresetList() { return presetList; }
    Components::SearchTextEditor& getSearchField() { return searchField; }
    juce::Button& getImportButton() { return importButton; }

    /** The staging file is written here: the product's temporary folder, which is the system's unless a home of its
        own is set, so that programs with different homes never see each other's staging files. */
    juce::File stagingFolder = Platform::temporaryFolder();

private:
    void refreshCategories();
    void refreshPresetEntries();
    void hidePresetList();
    void showFavoritesList();
    void showSearchList();
    void showFinalSelectionList();
    void presetClicked(const std::optional<Components::TextFavoriteListEntry>& entry);
    void selectCurrentPreset();
    void reselectCategory(int kind, const juce::String& text);
    void importChosenFile(const juce::File& chosen);
    void askAboutClash(const juce::File& staged, const juce::String& fileName);
    void offerToLoadImportedPreset(const juce::File& file);
    void showImportMessage(const juce::String& message);

    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override { textEditorTextChanged(editor); }
    void currentPresetChanged(const Plugin::Preset&) override { visibilityChanged(); }
    void presetListChanged() override;
    void favoriteChanged(const juce::String&, bool) override {}

    const juce::StringArray specialCategories { "All", "Favourites", "User", "Import" };
    Plugin::PluginAudioProcessor& processor;
    PresetManager& presetManager;
    Components::SearchTextEditor searchField { "Search..." };
    Components::TextList categoryList;
    Components::TextFavoriteList presetList;
    bool selecting = false;
    std::vector<Components::TextFavoriteListEntry> presetEntries;
    Components::HelpButton importButton { "Import Preset" };
    Platform::FileChooser fileChooser;
    int currentCategory = none;

    JUCE_DECLARE_WEAK_REFERENCEABLE(MainPresetsPopUpComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainPresetsPopUpComponent)
};
} // namespace Orvanta::UI::Layout
