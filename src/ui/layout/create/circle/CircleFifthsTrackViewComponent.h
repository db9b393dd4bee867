#pragma once

#include "ui/base/tracks/TrackViewComponent.h"

namespace Orvanta::UI::Components
{
/** A chord strip of the circle-of-fifths tool, with empty slots drawn behind its pads while it shows one of the
    tool's three rows. Message thread only. */
class CircleFifthsTrackViewComponent final : public Base::TrackViewComponent
{
public:
    CircleFifthsTrackViewComponent(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track,
                                   Utility::ClipSelection* selection);

private:
    bool showsCircleOfFifthsRow() const;

    Plugin::PluginAudioProcessor& processor;
    std::weak_ptr<Track> shownTrack;
};
} // namespace Orvanta::UI::Components
