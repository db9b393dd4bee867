#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "state/browse/Browse.h"
#include "ui/base/tracks/LassoCombiner.h"
#include "ui/base/tracks/LassoStart.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/cells/ClipComponent.h"
#include "ui/utility/ClipSelection.h"

#include <map>
#include <memory>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Base
{
class TrackViewComponent;
}

namespace Orvanta::UI::Layout
{
class ChordSetComponent;

/** The Browse page: the chord-set panel on top, the chord-set list below it and the scale panel, whose top edge the
    user drags to share the height between list and scales. Two strips show the chords of the chosen set or of the
    last detection; a lasso over them selects their chords, and the Track Menu copies the selection onto the main
    track. The page transposes the chord-set strip and ranks the scales that fit it after each transposition.

    The editor calls load() after making the page and unload() before a restore replaces the model. Message thread
    only, except for the parameter callback. */
class BrowseComponent final : public juce::Component,
                              private ParameterManager::Listener,
                              private Orvanta::Core::PolledAsyncUpdater,
                              public Utility::ClipSelection::Observer,
                              public juce::LassoSource<Components::ClipComponent*>,
                              private juce::ChangeListener,
                              private State::Browse::Listener
{
public:
    class ChordSetList;
    class ScaleComponent;

    /** Shows the list of all scales in the scale panel exactly while the chord-set list shows the scale browser,
        and hands the browser's search text to that list. */
    class AllScalesVisibilityManager final : private juce::ComponentListener
    {
    public:
        AllScalesVisibilityManager(ChordSetList& list, ScaleComponent& scales);
        ~AllScalesVisibilityManager() override;

    private:
        void componentVisibilityChanged(juce::Component&) override { update(); }
        void update();

        ChordSetList& chordSetList;
        ScaleComponent& scaleComponent;
    };

    using Cell = Components::ClipComponent;
    using Track = Core::Sequencer::Track;

    enum class TrackMenuItem
    {
        selectAll = 1,
        addToMainTrack = 2
    };

    static constexpr int chordSetPanelHeight = 81;
    static constexpr int defaultScalePanelY = 294;
    static constexpr int keyboardInset = 96;
    static constexpr int scalePanelMinimumHeight = 76;
    static constexpr int scalePanelMaximumHeight = 605;

    BrowseComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* clipSelection, bool showWelcome);
    ~BrowseComponent() override;

    /** Makes every child that holds model handles. */
    void load();

    /** Lets them go again, before a restore. */
    void unload();

    /** Transposes every chord of the chord-set strip to that offset, and ranks the scales again: one undo step. With
        keepScale, or under the chord-set lock, the chosen scale stays. Does nothing while it runs already. */
    void setSemitones(int semitones, bool keepScale);
    int getSemitones() const { return semitoneOffset; }

    /** The Track Menu as it would open now. */
    juce::PopupMenu createTrackMenu() const;
    void showTrackMenu();
    void handleMenu(int itemId);

    ChordSetList* getChordSetList() const { return chordSetList.get(); }
    ScaleComponent* getScaleComponent() const { return scaleComponent.get(); }
    ChordSetComponent* getChordSetComponent() const { return chordSetComponent.get(); }
    Base::TrackViewComponent* getChordSetTrackView() const { return chordSetTrackView.get(); }
    Base::TrackViewComponent* getAnalyseTrackView() const { return analyseTrackView.get(); }
    Components::IconButton& getTrackMenuButton() { return trackMenuButton; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void resized() override;

    void onSelectedItemsChanged(const std::shared_ptr<Core::Sequencer::Clip>&, bool) override { repaint(); }

    void findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<Cell*>& getLassoSelection() override { return lassoSelection; }

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void selectedChordSetChanged(const State::Browse::ChordSetPtr& chordSet) override;
    void scaleAnalysisChanged(const State::Browse::ScaleAnalysis& results) override;

    static std::shared_ptr<Track> masterOf(const Core::Sequencer::Arrangement* arrangement);
    void layOutChordSetList();
    void resetSplit();
    void storeSplit();
    bool isLassoPress(const juce::MouseEvent& event) const;
    Base::TrackViewComponent* getVisibleTrackView() const;
    std::shared_ptr<Track> getChordSetTrack() const;
    std::shared_ptr<Track> getAnalyseTrack() const;
    void selectAll();
    void addSelectionToMainTrack();
    void endLasso();
    void showTheEndOfTheDetectRow();

    Plugin::PluginAudioProcessor& processor;
    bool showWelcome;

    std::unique_ptr<ScaleComponent> scaleComponent;
    std::unique_ptr<ChordSetComponent> chordSetComponent;
    std::unique_ptr<ChordSetList> chordSetList;
    std::unique_ptr<AllScalesVisibilityManager> allScalesVisibility;

    Components::IconButton trackMenuButton;
    std::unique_ptr<Base::TrackViewComponent> chordSetTrackView;
    std::unique_ptr<Base::TrackViewComponent> analyseTrackView;

    Utility::ClipSelection* clipSelection;
    std::optional<Core::Sequencer::ScopedObserver<BrowseComponent, Utility::ClipSelection>> selectionRegistration;

    int keyboardInsetNow = 0;
    int lastKeyFretMode = -1;
    bool lastDetectRecording = false;

    int semitoneOffset = 0;
    bool settingSemitones = false;

    juce::LassoComponent<Cell*> lasso;
    juce::SelectedItemSet<Cell*> lassoSelection;
    /** Cells die with their clips, and the selection changes arrive later: only live cells count. */
    Base::LassoCombiner::FoundCells lassoedCells;
    Base::LassoCombiner lassoCombiner;
    Base::LassoStart lassoStart;
    bool lassoActive = false;
    /** A key found while a lasso is dragged moves the Detect row once the lasso is let go. */
    bool endOfDetectRowWanted = false;
    bool draggingSplit = false;

    juce::PopupMenu shownMenu;

    JUCE_DECLARE_WEAK_REFERENCEABLE(BrowseComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowseComponent)
};
} // namespace Orvanta::UI::Layout
