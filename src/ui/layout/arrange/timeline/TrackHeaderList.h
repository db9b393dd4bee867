#pragma once

#include "ui/layout/arrange/timeline/TrackHeader.h"
#include "ui/utility/timeline/ClipDropTarget.h"

#include <list>

namespace Orvanta::UI::Layout
{
/** The column of headers of the tracks below the master track, top to bottom. A header dragged onto it moves its track
    behind the track under the insertion line. Message thread only. */
class TrackHeaderList final : public juce::Component, public Utility::TrackDropTarget
{
public:
    using Track = Core::Sequencer::Track;
    using TrackPtr = std::shared_ptr<Track>;
    using Uid = Core::Sequencer::Uid;

    static constexpr int masterHeaderHeight = 68;
    static constexpr int headerHeight = 55;

    TrackHeaderList(Plugin::PluginAudioProcessor& processor, const std::list<TrackPtr>& tracks,
                    Utility::SelectedItem<TrackPtr>* trackSelection, Utility::HoveredItem<TrackPtr>* trackHover,
                    Utility::ClipSelection* clipSelection);
    ~TrackHeaderList() override;

    /** Makes the headers anew. */
    void setTracks(const std::list<TrackPtr>& tracks);

    int getNumHeaders() const { return static_cast<int>(headers.size()); }
    TrackHeader* getHeader(int index) const;

    /** The track a drop would put the dragged track behind; none outside a drag. */
    std::optional<Uid> getDropTarget() const { return dragging ? target : std::nullopt; }

    /** Where the insertion line is drawn; empty outside a drag. */
    juce::Rectangle<int> getDropIndicatorBounds() const;

    void resized() override;
    void paintOverChildren(juce::Graphics&) override;

    bool isInterestedInTrack(const TrackPtr& track) override;
    void trackDragMove(const TrackPtr& track, juce::Point<int> localPosition) override;
    void trackDropped(const TrackPtr& track, juce::Point<int> localPosition) override;
    void trackDragEnter(const TrackPtr& track, juce::Point<int> localPosition) override;
    void trackDragExit(const TrackPtr& track, juce::Point<int> localPosition) override;
    std::shared_ptr<Core::Sequencer::Arrangement> findArrangement(Uid arrangementId) override;

private:
    static int heightOf(const TrackHeader& header);
    std::optional<Uid> findTargetAt(int y) const;
    void clearDragState();

    Plugin::PluginAudioProcessor& processor;
    std::list<std::unique_ptr<TrackHeader>> headers;
    Utility::SelectedItem<TrackPtr>* const trackSelection;
    Utility::HoveredItem<TrackPtr>* const trackHover;
    Utility::ClipSelection* const clipSelection;
    bool dragging = false;
    std::optional<Uid> target;
    std::weak_ptr<Track> draggedTrack;
};
} // namespace Orvanta::UI::Layout
