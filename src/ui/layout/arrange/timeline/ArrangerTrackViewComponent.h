#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "ui/base/TimerWhileShowing.h"
#include "ui/base/tracks/LassoCombiner.h"
#include "ui/base/tracks/LassoStart.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/components/timeline/PlayheadComponent.h"
#include "ui/components/timeline/TrackViewTimeline.h"
#include "ui/layout/arrange/timeline/SceneHeaderList.h"
#include "ui/layout/arrange/timeline/TrackContentList.h"
#include "ui/layout/arrange/timeline/TrackHeaderList.h"
#include "ui/layout/arrange/timeline/TrackViewViewport.h"
#include "ui/utility/timeline/WheelZoom.h"

#include <map>
#include <optional>
#include <set>

namespace Orvanta::UI::Layout
{
/** The timeline of the Arrange page: a ruler, the row of scene headers, the master track and below it the other
    tracks of the main arrangement, on one time axis. The track headers run down the left; everything right of them
    scrolls sideways together, and the lower lanes scroll up and down with their headers. It keeps its zoom and its
    horizontal scroll in two parameters, so that both survive a reload of the page, draws the playhead and pages along
    with playback. Its mouse gestures, in ArrangerTrackViewInteraction.cpp, are the lasso across all lanes, the track
    menu of headers and lanes, and the hint that makes a scene of the selected chords. Message thread only; parameter
    news from another thread is carried over to it. */
class ArrangerTrackViewComponent final : public Utility::ITimeline,
                                         private ParameterManager::Listener,
                                         public Utility::HoveredItem<std::shared_ptr<Core::Sequencer::Track>>::Observer,
                                         public Utility::ClipSelection::Observer,
                                         private juce::Timer,
                                         public juce::LassoSource<Components::ClipComponent*>,
                                         private juce::ChangeListener,
                                         public Core::Sequencer::Arrangement::Observer,
                                         public juce::SettableTooltipClient,
                                         private Orvanta::Core::PolledAsyncUpdater,
                                         public virtual juce::Component
{
public:
    using juce::Timer::isTimerRunning;

    using Track = Core::Sequencer::Track;
    using TrackPtr = std::shared_ptr<Track>;
    using Clip = Core::Sequencer::Clip;
    using ClipPtr = std::shared_ptr<Clip>;
    using Scene = Core::Sequencer::Scene;
    using Uid = Core::Sequencer::Uid;
    using SceneSelection = Utility::MultiSelectedItem<std::shared_ptr<Scene>>;

    static constexpr int headerWidth = 188;
    static constexpr int rulerHeight = 17;
    static constexpr int rowGap = 3;
    static constexpr int sceneRowHeight = 20;
    static constexpr int masterRowHeight = 68;
    static constexpr int masterLaneInset = 6;
    static constexpr int masterStripHeight = 74;
    static constexpr int emptySpaceBelowLanes = 50;
    static constexpr int barWidth = 80;
    static constexpr float minimumZoom = 0.2f;
    static constexpr float maximumZoom = 4.0f;

    /** A bar a pixel wide: the thumb zooms out no further, nor is a zoom below it restored, since bars are whole
        pixels wide and one of none would put the whole song at its start. */
    static constexpr float smallestZoom = 1.0f / static_cast<float>(barWidth);

    enum MenuItem
    {
        deleteTrack = 1,
        clearTrack = 2,
        renameTrack = 5,
        pasteChord = 9
    };

    ArrangerTrackViewComponent(Plugin::PluginAudioProcessor& processor, Utility::SelectedItem<TrackPtr>* selectedTrack,
                               Utility::ClipSelection* selectedClips, SceneSelection* selectedScenes);
    ~ArrangerTrackViewComponent() override;

    /** Set by the page; "Delete Track" calls it. */
    std::function<void()> onDeleteTrack;

    void rebuildTracks();
    void setEditMode(int mode);
    int getEditMode() const { return editMode; }

    double getContentLengthTicks() const override;
    void timelineChanged(bool relayout) override;
    void timelineLayoutChanged() override;

    void hoveredItemChanged(const TrackPtr& track) override;
    void onSelectedItemsChanged(const ClipPtr& clip, bool selected) override;
    void selectionGestureFinished() override;
    void onSceneAdded(Core::Sequencer::Arrangement&, Uid sceneUid) override;
    void onSceneRemoved(Core::Sequencer::Arrangement&, Uid sceneUid) override;
    void onSceneChanged(Core::Sequencer::Arrangement&, Uid sceneUid) override;

    void findLassoItemsInArea(juce::Array<Components::ClipComponent*>& results,
                              const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<Components::ClipComponent*>& getLassoSelection() override { return lassoSelection; }
    bool isLassoActive() const { return lassoActive; }

    juce::PopupMenu buildPopUpMenu(bool isMaster);
    void createPopUpMenu(bool onHeader, bool isMaster);
    void handleMenu(int itemId);

    /** The span of the selected chords of the master track that no scene covers, when there is one. */
    std::optional<std::pair<double, double>> getNewSceneRange() const;
    void updateNewSceneHint();
    bool isNewSceneHintShown() const { return newSceneHintShown; }

    /** How often the hint has walked the whole clip selection. A lasso walks it as it begins and as it ends, however
        many its steps: in between the hint follows the clips that each step changes. */
    int getHintSelectionWalks() const { return hintSelectionWalks; }

    /** Where the hint is drawn, in this component. */
    juce::Rectangle<float> getNewSceneHintBounds() const;

    /** What the timer does 30 times a second: places the playhead, and pages the view along while playing. */
    void updatePlayhead();

    /** The playhead's rectangle for a position, in this component; empty when there is nothing to place it on. */
    juce::Rectangle<int> getPlayheadBounds(double quarterNotes) const;

    TrackViewViewport& getRulerViewport() { return rulerViewport; }
    TrackViewViewport& getSceneViewport() { return sceneViewport; }
    TrackViewViewport& getMasterViewport() { return masterViewport; }
    TrackViewViewport& getSlaveHeaderViewport() { return slaveHeaderViewport; }
    TrackViewViewport& getSlaveViewport() { return slaveViewport; }
    SceneHeaderList& getSceneHeaders() { return sceneHeaders; }
    TrackHeader& getMasterHeader() { return *masterHeader; }
    TrackContentList& getMasterLanes() { return masterLanes; }
    TrackHeaderList& getSlaveHeaders() { return slaveHeaders; }
    TrackContentList& getSlaveLanes() { return slaveLanes; }
    Components::PlayheadComponent& getPlayhead() { return playhead; }
    Utility::HoveredItem<TrackPtr>& getHoveredTrack() { return hoveredTrack; }
    int getContentWidth() const { return contentWidth; }

    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify(const juce::MouseEvent&, float scale) override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void applyParameter(const juce::String& id, float value);
    void timerCallback() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    void buildScenes();
    void connectViewports();
    void storeScrollX(int x);
    void zoomBy(float step, const juce::MouseEvent& event);
    void zoomToShare(float share, bool fromStart, bool isHorizontal);
    void endThumbZoom();
    static float atLeastAPixelABar(float zoom);
    void scrollbarDoubleClicked(bool isVertical);
    void placePlayhead(double quarterNotes);
    int tickToX(double ticks) const;
    bool isMouseDownOnAnyLane() const;
    std::list<TrackPtr> masterTrackList() const;
    std::list<TrackPtr> slaveTrackList() const;
    void paintMasterRow(juce::Graphics& g);
    void paintScenes(juce::Graphics& g);
    void paintNewSceneHint(juce::Graphics& g);

    // The mouse gestures, in ArrangerTrackViewInteraction.cpp.
    static bool comesFromInteractiveChild(const juce::MouseEvent& event);
    bool isInRulerLoopArea(const juce::MouseEvent& event) const;
    void endLasso();
    void createSceneFromHint();

    /** Where a clip lies on the master track of the main arrangement, when it is a chord there. */
    std::optional<std::pair<double, double>> chordSpanOnMaster(const Clip& clip) const;
    bool overlapsAScene(std::pair<double, double> range) const;
    void followInLassoChordSpans(const ClipPtr& clip, bool selected);
    std::optional<std::pair<double, double>> spanOfLassoChords() const;

    std::optional<Core::Sequencer::ScopedObserver<ArrangerTrackViewComponent, Core::Sequencer::Arrangement>>
        arrangementRegistration;
    Utility::SelectedItem<TrackPtr>* const selectedTrack;
    Utility::HoveredItem<TrackPtr> hoveredTrack;
    std::optional<Core::Sequencer::ScopedObserver<ArrangerTrackViewComponent, Utility::HoveredItem<TrackPtr>>>
        hoveredTrackRegistration;
    Utility::ClipSelection* const selectedClips;
    std::optional<Core::Sequencer::ScopedObserver<ArrangerTrackViewComponent, Utility::ClipSelection>>
        clipSelectionRegistration;
    SceneSelection* const selectedScenes;
    Components::TrackViewTimeline ruler;
    TrackViewViewport rulerViewport;
    double loopEndSeen = 0.0;
    SceneHeaderList sceneHeaders;
    TrackViewViewport sceneViewport;
    Components::ExtensibleHeader headerStrip;
    juce::Rectangle<int> masterRowArea;
    std::unique_ptr<TrackHeader> masterHeader;
    TrackContentList masterLanes;
    TrackViewViewport masterViewport;
    TrackHeaderList slaveHeaders;
    TrackViewViewport slaveHeaderViewport;
    TrackContentList slaveLanes;
    TrackViewViewport slaveViewport;
    Components::PlayheadComponent playhead;
    int contentWidth = 0;
    double lastPlayheadPosition = -1.0;
    bool wasPlaying = false;
    float wheelAccumulator = 0.0f;
    int editMode = 0;
    juce::LassoComponent<Components::ClipComponent*> lasso;
    juce::SelectedItemSet<Components::ClipComponent*> lassoSelection;
    /** The lassoed cells as they were found, so that a cell deleted with its clip is skipped, never touched. */
    Base::LassoCombiner::FoundCells lassoedCells;
    Base::LassoStart lassoStart;
    bool lassoActive = false;
    Base::LassoCombiner lassoCombiner;
    float pinchAccumulator = 0.0f;

    std::optional<Utility::ZoomAnchor> zoomAnchor;
    bool applyingParameter = false;
    bool ownChange = false;
    double newSceneHintStart = 0.0;
    double newSceneHintEnd = 0.0;
    bool newSceneHintShown = false;

    /** The spans of the selected chords on the master track, kept while a lasso is under way. */
    struct ChordSpans
    {
        std::map<const Clip*, std::pair<double, double>> byClip;
        std::multiset<double> starts;
        std::multiset<double> ends;
    };

    std::optional<ChordSpans> lassoChordSpans;
    mutable int hintSelectionWalks = 0;
    juce::Image addIcon;
    double pastePosition = 0.0;
    bool pastePositionValid = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ArrangerTrackViewComponent)

    std::optional<Base::TimerWhileShowing> timerWhileShowing;
};
} // namespace Orvanta::UI::Layout
