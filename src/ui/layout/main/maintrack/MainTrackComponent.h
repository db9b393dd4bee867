#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "playback/transport/Transport.h"
#include "state/create/Create.h"
#include "ui/base/tracks/LassoCombiner.h"
#include "ui/base/tracks/LassoStart.h"
#include "ui/components/combos/PopUpComboBox.h"
#include "ui/components/headers/HeaderComponent.h"
#include "ui/layout/main/maintrack/DragTrackButton.h"
#include "ui/layout/main/maintrack/MainTrackCombo.h"
#include "ui/layout/main/maintrack/MainTrackContentComponent.h"

#include <map>

namespace Orvanta::UI::Layout
{
/** The strip under the header of the Browse and Create pages: one row of chord pads, the main track or a sketch row,
    with its sound, play, bind, drag and menu controls, lasso selection and the Live Sync role. It owns its children
    and no model objects. Message thread only; parameter news from other threads is moved there. */
class MainTrackComponent final : public Components::HeaderComponent,
                                 private ParameterManager::Listener,
                                 public Utility::ClipSelection::Observer,
                                 public juce::LassoSource<Components::ClipComponent*>,
                                 private juce::ChangeListener,
                                 public Playback::Transport::Observer,
                                 public State::Create::Observer,
                                 public juce::DragAndDropTarget,
                                 private Orvanta::Core::PolledAsyncUpdater
{
public:
    using Track = Core::Sequencer::Track;
    using Cell = Components::ClipComponent;

    /** The menu's item ids; the sub-menus' other items carry their own actions. */
    enum MenuItem
    {
        clearTrack = 1,
        pasteChord = 2,
        removeEmptySpaces = 3,
        selectAll = 4,
        lead = 5,
        follow = 6,
        autoSync = 7,
        appendToMain = 9,
        insertAtPlayhead = 10,
        replaceAtPlayhead = 11,
        firstAddToSketch = 12
    };

    MainTrackComponent(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& mainTrack,
                       Utility::ClipSelection* selection);
    ~MainTrackComponent() override;

    /** Shows the track menu below the menu button, or at the mouse for a press on the row itself. */
    void createPopUpMenu(bool atMouse = false);
    /** The menu that createPopUpMenu shows, built from the current state. */
    juce::PopupMenu buildPopUpMenu();
    void handleMenu(int itemId);

    void sectionChanged();
    void updatePlayToggle();
    bool hasEmptySpaces() const;
    bool isBackgroundHit(const juce::MouseEvent& event) const;

    std::shared_ptr<Track> getShownTrack();
    Components::MainTrackContentComponent& getContent() { return content; }
    Components::MainTrackCombo& getSoundCombo() { return soundCombo; }
    Components::PopUpComboBox& getSectionSelector() { return sectionSelector; }
    Components::DragTrackButton& getDragHandle() { return dragHandle; }
    Components::PlayToggle& getPlayToggle() { return playToggle; }
    Components::LinkToggle& getBindToggle() { return linkToggle; }
    juce::Button& getMenuButton() { return menuButton; }
    juce::Button& getSuggestButton() { return suggestButton; }
    juce::Component& getHeaderBackground() { return background; }
    std::optional<double> getPastePosition() const;
    bool isLassoActive() const { return lassoActive; }
    /** The text of the Live Sync label; empty while none is drawn. */
    juce::String getSyncLabel() const;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    void findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<Cell*>& getLassoSelection() override { return lassoSelection; }

    void playingStateChanged(bool isPlaying) override;
    void sketchLabelChanged(int index, const juce::String& label) override;

    /** A chord dragged over the buttons right of the row keeps the row scrolling towards them, as in its own right
        border; the strip takes no drop. */
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDropped(const SourceDetails&) override {}

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void onSelectedItemsChanged(const std::shared_ptr<Core::Sequencer::Clip>& clip, bool selected) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void endLasso();
    /** The shown row, for the lasso; none while the row has no view. */
    std::optional<Base::LassoStart::Row> lassoRow();
    /** The pads of the row's last lasso go with the row, unselected. */
    void deselectWhatTheLassoLeft();
    void onVBlank();
    void togglePlayback();
    juce::String sectionText(int index) const;
    void listenToChildren();

    // The menu's actions, in MainTrackMenu.cpp.
    void addOutputMenus(juce::PopupMenu& menu, const Track& track);
    void addGridMenus(juce::PopupMenu& menu);
    void runForShownTrack(const std::shared_ptr<Track>& track, std::function<void(MainTrackComponent&)> action);
    void clearShownTrack(Track& track);
    void pasteOnto(Track& track);
    void selectAllOf(Track& track);
    std::set<std::shared_ptr<Core::Sequencer::Clip>> clipsOf(const Track& track) const;

    Plugin::PluginAudioProcessor& processor;
    Core::Sequencer::ScopedObserver<MainTrackComponent, Playback::Transport> transportRegistration;
    Components::MainTrackContentComponent content;
    Components::MainTrackCombo soundCombo;
    Components::PopUpComboBox sectionSelector;
    Core::Sequencer::ScopedObserver<MainTrackComponent, State::Create> createRegistration;
    Components::IconButton menuButton;
    Components::IconButton suggestButton;
    Base::LassoStart lassoStart;
    double pastePosition = 0.0;
    bool hasPastePosition = false;
    Utility::ClipSelection* const selection;
    std::optional<Core::Sequencer::ScopedObserver<MainTrackComponent, Utility::ClipSelection>> selectionRegistration;
    juce::LassoComponent<Cell*> lasso;
    juce::SelectedItemSet<Cell*> lassoSelection;
    /** The lassoed cells as they were found, so that a cell deleted with its clip is skipped, never touched. */
    Base::LassoCombiner::FoundCells lassoedCells;
    Base::LassoCombiner lassoCombiner;
    /** The chords that the last lasso that moved selected and that have stayed selected since. */
    std::map<const Core::Sequencer::Clip*, std::weak_ptr<Core::Sequencer::Clip>> leftByLasso;
    bool followingLasso = false;
    bool lassoActive = false;
    bool listening = false;
    Components::DragTrackButton dragHandle { nullptr };
    int vblankCount = 0;
    juce::String shownSyncLabel;
    juce::VBlankAttachment vblank;
    /** For the callbacks of its menus, which may come once it has gone. */
    juce::Component::SafePointer<MainTrackComponent> self { this };
};
} // namespace Orvanta::UI::Layout
