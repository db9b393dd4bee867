#pragma once

#include "ui/components/controls/FavouritesToggle.h"
#include "ui/layout/browse/ChordSetList.h"

namespace Orvanta::UI::Layout
{
/** The look that the columns of the chord-set list share. */
namespace ChordSetColumnStyle
{
inline const juce::Colour background { 0xFF1C1C1C };
inline const juce::Colour selectedRow { 0xFF2A2A2A };
inline const juce::Colour hoveredRow { 0x662A2A2A };
inline const juce::Colour topLine { 0x0DFFFFFF };
inline const juce::Colour bottomLine { 0x66000000 };
inline const juce::Colour selectedText { 0xE6FFFFFF };
inline const juce::Colour text { 0x73FFFFFF };
inline constexpr float fontHeight = 12.0f;
inline constexpr int textInset = 20;
inline constexpr float menuIconScale = 0.65f;
inline constexpr float focusBrightening = 0.05f;
} // namespace ChordSetColumnStyle

/** A column of names, the categories or the subfolders of one: rows drawn by the column itself, the one under the
    pointer lit, a click reported by index. In "User" the selected row offers the folder menu. Message thread only. */
class BrowseComponent::ChordSetList::MenuComponent final : public juce::Component
{
public:
    enum class FolderMenuItem
    {
        rename = 1,
        remove = 2,
        create = 3,
        reveal = 4
    };

    explicit MenuComponent(Plugin::PluginAudioProcessor& processor);

    std::function<void(int)> onSelect;
    std::function<juce::StringArray()> itemsProvider;
    /** After the folder menu has made, renamed or deleted a folder and the library has read the folders again. */
    std::function<void()> onFoldersChanged;

    /** Reads the items again and selects nothing. */
    void refresh();

    const juce::StringArray& getItems() const { return items; }
    int getSelectedIndex() const { return selectedIndex; }
    void setSelectedIndex(int index);
    int getHoveredIndex() const { return hoveredIndex; }
    void setFocused(bool shouldBeFocused);
    void setShowFolderMenu(bool shouldShow);
    bool isShowingFolderMenu() const { return showFolderMenu; }

    juce::Rectangle<float> getRowBounds(int row) const;
    juce::Rectangle<float> getMenuIconBounds(int row) const;
    const juce::PopupMenu& getFolderMenu() const { return folderMenu; }

    /** Runs a choice of the folder menu on this folder of the user chord-set folder; 0 does nothing. */
    void handleFolderMenu(int itemId, const juce::File& folder, const juce::File& userFolder);

    /** The folder of the user chord-set folder that a scan finds under this name; none for anything else. */
    static std::optional<juce::File> findUserFolder(const juce::File& userFolder, const juce::String& name);

    /** Whether the typed name can become a folder directly inside the user chord-set folder. */
    static bool isAcceptableFolderName(const juce::File& userFolder, const juce::String& name);

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool hitTest(int x, int y) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    void renameFolder(const juce::File& folder, const juce::File& userFolder);
    void afterFolderChange(const juce::String& selectName);

    Plugin::PluginAudioProcessor& processor;
    std::vector<juce::Rectangle<float>> rows;
    int hoveredIndex = -1;
    int selectedIndex = -1;
    bool focused = false;
    bool showFolderMenu = false;
    juce::PopupMenu folderMenu;
    std::vector<juce::Rectangle<float>> menuIcons;
    juce::StringArray items;
    std::unique_ptr<juce::Drawable> selectionArrow;
    juce::Image menuIcon;

    JUCE_DECLARE_WEAK_REFERENCEABLE(MenuComponent)
};

/** The column of chord sets: a row each with its favourite star, and in "Detect" the menu of each detection. Only the
    rows in view have a star of their own, and only they are painted, so that a folder of thousands of detections costs
    what it shows. Message thread only. */
class BrowseComponent::ChordSetList::EntriesComponent final : public juce::Component
{
public:
    explicit EntriesComponent(Plugin::PluginAudioProcessor& processor);
    ~EntriesComponent() override;

    std::function<void(int)> onSelect;
    std::function<Core::Data::ChordSetPtrs()> entriesProvider;
    std::function<void()> onDetectionListChanged;
    std::function<void(const juce::Uuid&)> onUserSetSaved;

    void refresh();

    const Core::Data::ChordSetPtrs& getEntries() const { return entries; }
    int getSelectedIndex() const { return selectedIndex; }
    void setSelectedIndex(int index);
    int getHoveredIndex() const { return hoveredIndex; }
    void setFocused(bool shouldBeFocused);
    void setDetectMode(bool shouldBeInDetectMode);
    bool isInDetectMode() const { return detectMode; }

    /** The name, and the subcategory beside it when another row has that name for another set. */
    juce::String getRowText(int row) const;
    juce::Rectangle<float> getRowBounds(int row) const;
    juce::Rectangle<float> getMenuIconBounds(int row) const;
    /** Null for a row out of view. */
    Components::LinkedFavouritesToggle* getFavouriteToggle(int row) const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void parentSizeChanged() override;
    bool hitTest(int x, int y) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    /** The rows within the parent's bounds, which are the viewport's view; all of them without a parent. */
    juce::Range<int> getRowsInView() const;
    void showStarsInView();

    Plugin::PluginAudioProcessor& processor;
    std::vector<juce::Rectangle<float>> rows;
    std::vector<juce::Rectangle<float>> menuIcons;
    int hoveredIndex = -1;
    int selectedIndex = -1;
    bool focused = false;
    bool detectMode = false;
    std::unique_ptr<Platform::FileChooser> fileChooser;
    Core::Data::ChordSetPtrs entries;

    /** Whether another set of the column has the row's name. */
    std::vector<bool> namesakes;

    /** The stars of the rows in view, the first of them `firstStarredRow`'s. */
    std::vector<std::unique_ptr<Components::LinkedFavouritesToggle>> stars;
    int firstStarredRow = 0;
    juce::Image menuIcon;
};
} // namespace Orvanta::UI::Layout
