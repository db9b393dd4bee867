#pragma once

#include "ui/base/DeletedLater.h"
#include "ui/layout/arrange/timeline/TrackContent.h"

#include <list>

namespace Orvanta::UI::Layout
{
/** The lanes of a list of tracks, stacked in the tracks' order. A lane outlives a reorder: lanes are kept by track and
    only moved. Message thread only. */
class TrackContentList final : public juce::Component, public Utility::ITimelineItem
{
public:
    using Track = Core::Sequencer::Track;
    using TrackPtr = std::shared_ptr<Track>;
    using Uid = Core::Sequencer::Uid;

    /** Lanes end on a boundary of this many bars. */
    static constexpr int blockBars = 64;

    TrackContentList(Plugin::PluginAudioProcessor& processor, const std::list<TrackPtr>& tracks,
                     Utility::ITimeline* timeline, Utility::SelectedItem<TrackPtr>* trackSelection,
                     Utility::ClipSelection* clipSelection, Utility::HoveredItem<TrackPtr>* trackHover);
    ~TrackContentList() override;

    void setTracks(const std::list<TrackPtr>& tracks);

    int getNumLanes() const { return static_cast<int>(lanes.size()); }
    TrackContent* getLane(int index) const;
    TrackContent* findLane(Uid trackUid) const;

    /** The sum of the lanes' heights. */
    int getLanesHeight() const;

    void setEditMode(int mode);

    /** Paints the list's own background, which makes it opaque: a repaint of what lies behind it then stops at the list
        rather than walking every cell of every lane. */
    void setBackground(juce::Colour colour);

    double getTimeRange() const override;
    void updateTimelinePosition(bool relayout) override;

    void resized() override;
    void paint(juce::Graphics&) override;

private:
    Plugin::PluginAudioProcessor& processor;
    std::list<std::pair<Uid, std::unique_ptr<TrackContent>>> lanes;
    Utility::SelectedItem<TrackPtr>* const trackSelection;
    Utility::HoveredItem<TrackPtr>* const trackHover;
    Utility::ClipSelection* const clipSelection;
    Utility::HoveredItem<std::shared_ptr<Core::Sequencer::Clip>> clipHover;
    int editMode = 0;
    std::optional<juce::Colour> background;
    Base::DeletedLater<TrackContent> removedLanes;
};
} // namespace Orvanta::UI::Layout
