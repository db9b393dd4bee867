#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/WakingTimer.h"
#include "playback/transport/Transport.h"
#include "ui/components/scrolling/ViewportWithScrollbar.h"
#include "ui/components/timeline/PlayheadComponent.h"
#include "ui/components/timeline/TrackViewTimeline.h"
#include "ui/layout/main/maintrack/SceneContainerComponent.h"

#include <array>

namespace Orvanta::UI::Components
{
/** The middle of the main track strip: a bar ruler with the playhead above the main track's row and its scene
    markers. It may show a sketch row in place of the main track. It keeps the main track's zoom and scroll in step
    with the parameters that the arranger's timeline shares. The playhead follows the transport on a timer while it
    plays, and moves on each locate while it stands. Message thread only; parameter news from other threads is moved
    there. */
class MainTrackContentComponent final : public juce::Component,
                                        private ParameterManager::Listener,
                                        public Playback::Transport::Observer,
                                        private Core::WakingTimer,
                                        private Orvanta::Core::PolledAsyncUpdater
{
public:
    static constexpr int numSketchRows = 7;
    static constexpr int mainTrackBindZone = 4;
    static constexpr int firstSketchBindZone = 30;

    /** How far in from this component's sides the ruler and the rows lie. */
    static constexpr int sideInset = 3;

    MainTrackContentComponent(Plugin::PluginAudioProcessor& processor,
                              const std::shared_ptr<Core::Sequencer::Track>& mainTrack,
                              Utility::ClipSelection* selection);
    ~MainTrackContentComponent() override;

    /** 0 shows the main track, 1 to 7 that sketch row when it has a view; anything else the main track. */
    void showTrack(int index);
    int getShownIndex() const { return shownIndex; }

    /** Moves the main track's row to the shared scroll, as near as the row reaches: for a row that comes back into
        view, which chords added past its end while it was out of view may have let reach further. */
    void showSharedScroll();

    Base::TrackViewComponent* getShownTrackView();
    Base::TrackComponent* getShownLane();
    ViewportWithScrollbar* getShownViewport();
    int getBindZone() const;
    bool isInLoopArea(const juce::MouseEvent& event) const;
    juce::Rectangle<int> getPlayheadBounds() const;

    MainTrackViewComponent& getMainTrackView() { return sceneContainer.getTrackView(); }
    SceneContainerComponent& getSceneContainer() { return sceneContainer; }
    TrackViewTimeline& getRuler() { return ruler; }
    ViewportWithScrollbar& getRulerViewport() { return rulerViewport; }
    PlayheadComponent& getPlayhead() { return playhead; }

    void resized() override;

    /** The ruler and the scenes lie over the main track: Ctrl and the wheel zoom it there too, and the wheel alone
        over the ruler scrolls it as over its row. */
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void applyParameter(const juce::String& id, float value);
    void showSharedViewOnce();
    void timerCallback() override;
    void playingStateChanged(bool isPlaying) override;
    void stoppedPositionChanged(double quarterNotes) override;
    void placePlayhead();
    void seekTo(float handleCentre);
    void laneScrolled(int x, int y);
    void storeZoomAndScroll();
    void viewLayoutChanged();
    bool isResizingScrollbar();
    void storeIfDifferent(const char* id, float value);

    Plugin::PluginAudioProcessor& processor;
    SceneContainerComponent sceneContainer;
    TrackViewTimeline ruler;
    ViewportWithScrollbar rulerViewport { false, true };
    PlayheadComponent playhead;
    bool applyingParameter = false;
    bool storingParameter = false;

    /** Whether the row has had the width to show the shared zoom and scroll: until then its viewport's own first
        layout at the start is no scroll of the user's, and writes nothing over what the arranger left. */
    bool showsSharedView = false;
    /** The Create page's sketch rows, by row; a row without a view falls back to the main track. */
    std::array<std::unique_ptr<Base::TrackViewComponent>, numSketchRows> sketchViews;
    int shownIndex = 0;
    Core::Sequencer::ScopedObserver<MainTrackContentComponent, Playback::Transport> transportObservation;
};
} // namespace Orvanta::UI::Components
