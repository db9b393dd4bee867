#pragma once

#include "ui/base/tracks/TrackComponent.h"
#include "ui/components/scrolling/ViewportWithScrollbar.h"
#include "ui/utility/timeline/ITimeline.h"

namespace Orvanta::UI::Base
{
/** The horizontal chord strip of one track: a timeline that owns the track's lane inside a scrolling viewport. The main
    track strip, the chord strips of the pages and the sketch lanes all derive from it. On the main track the ends of
    the scrollbar's thumb zoom while they are held. Message thread only. */
class TrackViewComponent : public juce::Component,
                           public Utility::ITimeline,
                           public Core::Sequencer::Track::Observer,
                           public juce::SettableTooltipClient
{
public:
    using Track = Core::Sequencer::Track;
    using Uid = Core::Sequencer::Uid;

    static constexpr int barWidth = 80;

    /** The main track offers its bars in blocks of this many. */
    static constexpr int mainTrackBlockBars = 64;

    /** The main strip is never wider than this while a thumb handle zooms it. */
    static constexpr float widestZoomedMainStrip = 5120.0f;

    TrackViewComponent(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track,
                       Utility::ClipSelection* selection, float trailingBars, bool barIsChordDuration,
                       TrackComponent::Cells cells = TrackComponent::Cells::all);
    ~TrackViewComponent() override;

    Components::ViewportWithScrollbar& getViewport() { return viewport; }
    TrackComponent& getLane() { return lane; }
    bool isMainTrack() const;

    void updateClipComponents();
    void setScrollbarMarginEnabled(bool enabled) { viewport.setScrollbarMarginEnabled(enabled); }
    void setShowScrollbarsOnHover(bool show) { viewport.setShowScrollbarsOnHover(show); }
    void setLengthLimited(bool limited) { lane.setLengthLimited(limited); }
    void setAcceptsAnyArrangement(bool accepts) { lane.setAcceptsAnyArrangement(accepts); }
    void scrollToEnd();

    /** The share of the content that the view shows; the scrollbar's thumb handles and a pinch feed it. */
    void zoomToVisibleShare(float share, bool fromStart);
    void endHandleZoom();

    double getContentLengthTicks() const override;
    void timelineChanged(bool relayout) override;
    void timelineLayoutChanged() override;

    void onClipAttached(Track&, Uid clipUid) override;

    void mouseDrag(const juce::MouseEvent&) override;
    void resized() override;

protected:
    /** Appends a rest chord and opens it for editing, later on the message thread. */
    void appendRestChordAndEditAsync(std::optional<double> tick = {});

private:
    void showScrollbarsIfCellsAreBeyond();

    Utility::HoveredItem<std::shared_ptr<Core::Sequencer::Clip>> hover;
    std::weak_ptr<Track> track;
    TrackComponent lane;
    Components::ViewportWithScrollbar viewport { false, true };
    int lastLaneWidth = 0;
    bool scrollbarCheckPending = false;
    std::optional<Core::Sequencer::ScopedObserver<TrackViewComponent, Track>> trackRegistration;

    JUCE_DECLARE_WEAK_REFERENCEABLE(TrackViewComponent)
};
} // namespace Orvanta::UI::Base
