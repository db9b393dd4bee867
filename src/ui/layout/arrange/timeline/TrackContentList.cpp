/*
 * Stacks one lane per track and keeps the lanes in step with the track list. setTracks() reuses
 * lanes by uid, creates those lacking and hands the rest over for later deletion. The lanes share
 * the list's clipHover, so they hear of a hovered clip from one another. The list also works out
 * how far the timeline must reach, from the lanes' content and the play position.
 */
#include "ui/layout/arrange/timeline/TrackContentList.h"

#include "plugin/PluginAudioProcessor.h"

namespace Orvanta::UI::Layout
{
TrackContentList::TrackContentList(Plugin::PluginAudioProcessor& processorToUse, const std::list<TrackPtr>& tracks,
                                   Utility::ITimeline* timelineToUse,
                                   Utility::SelectedItem<TrackPtr>* trackSelectionToUse,
                                   Utility::ClipSelection* clipSelectionToUse,
                                   Utility::HoveredItem<TrackPtr>* trackHoverToUse)
    : ITimelineItem(timelineToUse),
      processor(processorToUse),
      trackSelection(trackSelectionToUse),
      trackHover(trackHoverToUse),
      clipSelection(clipSelectionToUse)
{
    // Called in the body, when all members exist: the lanes take the address of clipHover, which
    // is declared after them.
    setTracks(tracks);
}

void TrackContentList::setBackground(juce::Colour colour)
{
    background = colour;
    // A translucent colour must not mark the list as opaque, or what lies behind it would not be
    // painted first.
    setOpaque(colour.isOpaque());
    repaint();
}

void TrackContentList::paint(juce::Graphics& g)
{
    if (background.has_value())
        g.fillAll(*background);
}

TrackContentList::~TrackContentList()
{
    removeAllChildren();
    // Cleared by hand because clipHover is declared after lanes and would be destroyed first,
    // while the lanes are still registered with it.
    lanes.clear();
}

void TrackContentList::setTracks(const std::list<TrackPtr>& tracks)
{
    decltype(lanes) updated;

    for (const auto& track : tracks)
    {
        if (track == nullptr)
            continue;

        const auto uid = track->getUid();
        const auto kept = std::ranges::find(lanes, uid, &decltype(lanes)::value_type::first);

        if (kept != lanes.end())
        {
            // splice() moves the node without touching the lane, and takes it out of lanes. What
            // is left there at the end belongs to tracks no longer listed.
            updated.splice(updated.end(), lanes, kept);
            continue;
        }

        auto lane = std::make_unique<TrackContent>(processor, track, timeline, trackSelection, trackHover,
                                                   clipSelection, &clipHover);
        lane->setToolMode(editMode);
        addAndMakeVisible(*lane);
        updated.emplace_back(uid, std::move(lane));
    }

    // From here updated holds the dropped lanes, so the layout that follows places only the
    // current ones.
    std::swap(lanes, updated);
    resized();

    // A lane of a deleted track may be the one whose handler runs now: it goes once that handler has returned.
    for (auto& [uid, lane] : updated)
    {
        removeChildComponent(lane.get());
        removedLanes.add(std::move(lane));
    }
}

TrackContent* TrackContentList::getLane(int index) const
{
    if (index < 0 || index >= getNumLanes())
        return nullptr;

    return std::next(lanes.begin(), index)->second.get();
}

TrackContent* TrackContentList::findLane(Uid trackUid) const
{
    const auto found = std::ranges::find(lanes, trackUid, &decltype(lanes)::value_type::first);
    return found != lanes.end() ? found->second.get() : nullptr;
}

// Uses the same heights as resized(): a list lower than this sum cuts its last lanes short. A
// master lane and two others need 68 + 55 + 55 = 178; at a height of 150 the last gets 27.
int TrackContentList::getLanesHeight() const
{
    auto height = 0;

    for (const auto& [uid, lane] : lanes)
        height += lane->isMasterLane() ? TrackContent::masterLaneHeight : TrackContent::laneHeight;

    return height;
}

void TrackContentList::setEditMode(int mode)
{
    editMode = mode;

    for (const auto& [uid, lane] : lanes)
        lane->setToolMode(mode);
}

void TrackContentList::resized()
{
    auto area = getLocalBounds();

    for (const auto& [uid, lane] : lanes)
        lane->setBounds(
            area.removeFromTop(lane->isMasterLane() ? TrackContent::masterLaneHeight : TrackContent::laneHeight));
}

// Rounds up to whole blocks: content ending at bar 70 gives 128 bars, and content of exactly 64
// stays at 64. An empty list with the play position at 0 still gives one block, because of the
// quarter note of room. Without a timeline or a bar length, the plain end of the content is
// returned.
double TrackContentList::getTimeRange() const
{
    auto end = 0.0;

    for (const auto& [uid, lane] : lanes)
        end = std::max(end, lane->getTimeRange());

    const auto ticksPerBar = timeline != nullptr ? timeline->getTicksPerBar() : 0.0;

    if (ticksPerBar <= 0.0)
        return end;

    const auto block = blockBars * ticksPerBar;
    const auto blocksEnd = std::ceil(end / block) * block;
    const auto playPosition =
        processor.getTransport().getPositionInQuarterNotes() * Utility::ITimeline::ticksPerQuarterNote;

    // The play position stays at least a quarter note inside.
    if (const auto needed = playPosition + Utility::ITimeline::ticksPerQuarterNote; needed > blocksEnd)
        return blocksEnd + std::ceil((needed - blocksEnd) / block) * block;

    return blocksEnd;
}

void TrackContentList::updateTimelinePosition(bool relayout)
{
    // The lanes are updated before the timeline is told that the layout changed.
    for (const auto& [uid, lane] : lanes)
        lane->updateTimelinePosition(relayout);

    if (timeline != nullptr)
        timeline->timelineLayoutChanged();
}
} // namespace Orvanta::UI::Layout
