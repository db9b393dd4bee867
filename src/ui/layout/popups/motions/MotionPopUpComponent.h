#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/preferences/FavoritesManager.h"
#include "ui/components/fields/SearchTextEditor.h"
#include "ui/components/lists/TextList.h"
#include "ui/components/motions/MotionPreviewList.h"
#include "ui/components/popups/PopUpComponent.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace Orvanta::Core::Data
{
class ExpressionSets;
}

namespace Orvanta::Core::Sequencer
{
class NoteSequence;
class Track;
} // namespace Orvanta::Core::Sequencer

namespace Orvanta::UI::Layout
{
/** The pop-up titled "Motions", in which the user picks a motion for a target that the options name: the global
    motion, the selected clips of a track, or a new track. It browses one catalogue of every motion, the articulations
    and the sets of the expression library's three trees, in up to four columns and a list whose rows draw and play
    each motion; a search field filters the catalogue. A pick is applied as one undo step and closes the panel. The
    arrows of the keyboard panel step the global motion through the catalogue without opening it.

    Its files follow its topics: this one's .cpp browses, Apply applies a motion, Catalogue builds the catalogue and
    the preview clips. Message thread only. */
class MotionPopUpComponent final : public Components::PopUpComponent,
                                   public Plugin::PluginAudioProcessor::Observer,
                                   private juce::TextEditor::Listener,
                                   private FavoritesManager::FavoritesListener
{
public:
    using Uid = Core::Sequencer::Uid;
    using PreviewList = Components::MotionPopUpMenu::PreviewList;
    using PreviewListEntry = Components::MotionPopUpMenu::PreviewListEntry;

    /** The sections of the first column. */
    enum class BaseMenu
    {
        all,
        favourites,
        articulations,
        expressions,
        moods,
        genres,
        createUserTrack
    };

    /** The articulation categories of the second column. */
    enum class Articulation
    {
        arpeggio,
        passages,
        strumming,
        chordFollow,
        bassFollow,
        divisi,
        userTrack
    };

    /** A motion's place in the browser; -1 for none. */
    struct SelectionPath
    {
        /** A BaseMenu. */
        int section = -1;

        /** The articulation category, or the index on the tree's first level. */
        int category = -1;
        int folder = -1;
        int subfolder = -1;

        /** The motion within its articulation category; -1 for the sets of the library. */
        int item = -1;

        bool operator==(const SelectionPath&) const = default;
    };

    /** What every catalogue entry carries. */
    struct PreviewEntry
    {
        /** Within its category for articulations; the position in the catalogue for sets. */
        int index = 0;
        SelectionPath path;

        /** The full display path, as the entry's text. */
        juce::String pathText;

        /** The set's; null for articulations. */
        juce::Uuid uuid = juce::Uuid::null();
    };

    /** What the list shows. */
    enum class PreviewMode
    {
        nothingYet,
        searchList,
        finalSelectionList,
        favouritesList
    };

    static constexpr int panelWidth = 1114;
    static constexpr int panelHeight = 538;
    static constexpr int columnWidth = 182;
    static constexpr int numColumns = 4;
    static constexpr int searchRefreshMs = 100;

    explicit MotionPopUpComponent(Plugin::PluginAudioProcessor& processor);
    ~MotionPopUpComponent() override;

    static const juce::StringArray& getArticulationCategories();
    static const juce::StringArray& getStrummingSpeedNames();

    /** Whether the entries that make a new track are offered; refills the first column. */
    void setOffersNewTracks(bool shouldOffer);
    bool getOffersNewTracks() const { return offersNewTracks; }

    //==================================================================================================================
    // Browsing.

    void selectSection(int section);
    void restoreSelection(bool usesGlobal, bool createsTrack);

    //==================================================================================================================
    // Applying.

    /** Turns a pick into one undo step, "Track::Add Motion Track", then hides the panel and calls the options' onDone.
     */
    void performSelectionAction(bool createsTrack, bool appliesToClips, const SelectionPath& path,
                                std::optional<PreviewEntry> entry);

    /** Steps the target's motion to its neighbour in the catalogue, without showing the panel. */
    void selectNext(bool usesGlobal, bool createsTrack, bool appliesToClips);
    void selectPrevious(bool usesGlobal, bool createsTrack, bool appliesToClips);

    //==================================================================================================================
    // The catalogue.

    void rebuildFullList();

    /** The row of a column (0 to 3) or of the list (4) that shows the target's current motion; -1 for none. */
    int findCurrentRow(bool usesGlobal, int column) const;

    /** A clip of the "preview" arrangement that plays the entry's motion; 0 when none could be made. */
    Uid createPreviewClip(const PreviewListEntry& entry);

    /** False only without a preview arrangement. A clip that a restore took away is not looked for again. */
    bool releasePreviewClip(Uid clipUid);

    /** 3 to 5: the trees of the library; 2: an empty tree; otherwise an invalid one. */
    juce::ValueTree getTreeForSection(int section) const;

    //==================================================================================================================
    const SelectionPath& getPath() const { return path; }
    PreviewMode getPreviewMode() const { return previewMode; }
    Components::SearchTextEditor& getSearchField() { return searchField; }
    Components::TextList& getColumn(int index) { return *columns[static_cast<size_t>(index)]; }
    PreviewList& getPreviewList() { return previewList; }
    const std::vector<PreviewListEntry>& getCatalogue() const { return previewList.getEntries(); }

    /** The catalogue position of a display path. */
    std::optional<int> findPosition(const juce::String& pathText) const;

    void mouseDown(const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    void onStateRestored() override;

    /** How one motion is made and pointed at; see MotionKinds.h. */
    struct Motion;

private:
    struct CurrentMotion;

    // Browsing: MotionPopUpComponent.cpp
    void fillSectionList();
    void fillCategoryList();
    void fillFolderList();
    void fillSubfolderList();
    void reselectSection(std::optional<Components::TextListEntry> entry);
    void selectCategory(std::optional<Components::TextListEntry> entry);
    void selectFolder(std::optional<Components::TextListEntry> entry);
    void selectSubfolder(std::optional<Components::TextListEntry> entry);
    void applyPreviewSelection(std::optional<PreviewListEntry> entry);
    void showSearchList();
    void showFinalSelectionList();
    void showFavoritesList();
    void hidePreviewList();
    void deselectPreviewList();
    void selectRowQuietly(Components::TextList& list, int row);
    bool clipsAreTargeted() const;
    bool createsTrackFromOptions() const;
    bool appliesToClipsFromOptions() const;
    bool usesGlobalFromOptions() const;

    void clearSearchField();
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override { textEditorTextChanged(editor); }
    void favoriteChanged(const juce::String&, bool) override {}

    // Applying: MotionPopUpComponentApply.cpp
    void applyGlobally(const Motion& motion);
    void applyToSequence(Core::Sequencer::NoteSequence& sequence, const Motion& motion, bool serialize);
    void detachOtherMotionTransforms(Core::Sequencer::NoteSequence& sequence, Uid kept);
    void addMotionTrack(const SelectionPath& path, const std::optional<Motion>& motion,
                        const std::optional<PreviewEntry>& entry, bool serialize);
    void fillMotionTrack(Core::Sequencer::Track& track, Core::Sequencer::Arrangement& arrangement,
                         const juce::String& name, const std::optional<PreviewEntry>& entry);
    juce::String getNewTrackName(const SelectionPath& path) const;
    void step(int direction, bool usesGlobal, bool createsTrack, bool appliesToClips);

    // The catalogue: MotionPopUpComponentCatalogue.cpp
    std::optional<CurrentMotion> findCurrentMotion(bool usesGlobal) const;

    /** Bass follow's or divisi's category, when the target has one of them. */
    std::optional<int> findCurrentLeafCategory(bool usesGlobal) const;
    int findCurrentExpressionRow(const CurrentMotion& current, int column) const;

    Plugin::PluginAudioProcessor& processor;
    Core::Sequencer::ScopedObserver<MotionPopUpComponent, Plugin::PluginAudioProcessor> stateObserver;
    const Core::Data::ExpressionSets* library;

    /** The preview clips handed out, and the arrangement they were made in: a restore replaces it. */
    std::weak_ptr<Core::Sequencer::Arrangement> previewClipsArrangement;
    std::unordered_set<Uid> previewClipUids;

    Components::SearchTextEditor searchField { "Search..." };
    std::array<std::unique_ptr<Components::TextList>, numColumns> columns;
    PreviewList previewList;
    std::unordered_map<juce::String, int> positions;
    juce::String appliedSearchText;

    SelectionPath path;
    bool categoryHasFolders = true;
    bool folderHasSubfolders = true;
    PreviewMode previewMode = PreviewMode::nothingYet;
    bool offersNewTracks = false;

    /** Set while the panel selects rows itself, so that a leaf category is shown rather than applied again. */
    bool restoring = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MotionPopUpComponent)
};
} // namespace Orvanta::UI::Layout
