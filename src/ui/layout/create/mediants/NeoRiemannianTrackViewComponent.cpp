/*
 * Ties one lane and its viewport together, with this component as the timeline that the lane is
 * measured against. The content length is asked of the lane, and resized() gives the lane the
 * total width that the timeline works out, so the viewport has something to scroll over.
 */
#include "ui/layout/create/mediants/NeoRiemannianTrackViewComponent.h"

namespace Orvanta::UI::Components
{
NeoRiemannianTrackViewComponent::NeoRiemannianTrackViewComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                                 const std::shared_ptr<Track>& track,
                                                                 Utility::ClipSelection* selection)
    : ITimeline(processorToUse, barWidth, 0.0f, true), lane(processorToUse, track, this, selection, &hover)
{
    // The callback is looked up at the time of the drop, so the owner may set it after
    // construction.
    lane.onChordDropped = [this]
    {
        if (onChordDropped)
            onChordDropped();
    };

    viewport.setViewedComponent(&lane, false);
    addAndMakeVisible(viewport);
}

NeoRiemannianTrackViewComponent::~NeoRiemannianTrackViewComponent()
{
    // The viewport was given the lane without ownership, so this lets go of it and deletes
    // nothing.
    viewport.setViewedComponent(nullptr, false);
}

double NeoRiemannianTrackViewComponent::getContentLengthTicks() const
{
    return lane.getTimeRange();
}

void NeoRiemannianTrackViewComponent::timelineChanged(bool relayout)
{
    lane.updateTimelinePosition(relayout);
}

void NeoRiemannianTrackViewComponent::timelineLayoutChanged()
{
    // Read before resized() changes the lane's bounds, which can shift the view, and put back once
    // the new width is in place.
    const auto position = viewport.getViewPosition();
    resized();
    viewport.setViewPosition(position);
    viewport.layoutScrollbars();
}

void NeoRiemannianTrackViewComponent::resized()
{
    viewport.setBounds(getLocalBounds());
    const auto width = juce::roundToInt(getTotalWidth(static_cast<float>(getWidth())));
    lane.setBounds(0, 0, width, getHeight());
}
} // namespace Orvanta::UI::Components
