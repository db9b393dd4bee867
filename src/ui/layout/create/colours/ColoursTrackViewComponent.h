#pragma once

#include "ui/base/tracks/TrackViewComponent.h"

namespace Orvanta::UI::Components
{
/** The strip of one Colours row: eight empty chord slots behind its pads, and scroll bars on hover only once it holds
    more than eight chords. Message thread only. */
class ColoursTrackViewComponent final : public Base::TrackViewComponent
{
public:
    static constexpr int slotsWithoutScrolling = 8;

    ColoursTrackViewComponent(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track,
                              Utility::ClipSelection* selection);

    /** Whether the track holds more chords than the slots show. */
    static bool needsScrolling(const Track& track);

    void onClipAttached(Track& track, Uid clipUid) override;
};
} // namespace Orvanta::UI::Components
