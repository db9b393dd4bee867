/*
 * Paints empty chord slots behind the clips of a track strip and, each time a clip is attached,
 * decides anew whether hovering shows scroll bars.
 */
#include "ui/layout/create/colours/ColoursTrackViewComponent.h"

#include "ui/layout/create/EmptyChordSlots.h"

namespace Orvanta::UI::Components
{
ColoursTrackViewComponent::ColoursTrackViewComponent(Plugin::PluginAudioProcessor& processor,
                                                     const std::shared_ptr<Track>& track,
                                                     Utility::ClipSelection* selection)
    : TrackViewComponent(processor, track, selection, 0.0f, true)
{
    getLane().backgroundPainter = [this](juce::Graphics& g, juce::Rectangle<float> area)
    { Layout::paintEmptyChordSlots(g, area, ticksToPixels(getTicksPerBar()), static_cast<float>(getWidth())); };
}

bool ColoursTrackViewComponent::needsScrolling(const Track& track)
{
    // Eight clips still fit and give false; a ninth gives true.
    return track.getClipUidsSortedByStart().size() > static_cast<std::size_t>(slotsWithoutScrolling);
}

void ColoursTrackViewComponent::onClipAttached(Track& track, Uid clipUid)
{
    // The base takes in the clip first; the count is then made on the track as it stands.
    TrackViewComponent::onClipAttached(track, clipUid);
    setShowScrollbarsOnHover(needsScrolling(track));
}
} // namespace Orvanta::UI::Components
