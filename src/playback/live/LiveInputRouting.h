#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <cstdint>

namespace Orvanta::Playback
{
enum class LiveInputSource : std::uint32_t
{
    none,
    recorder,
    userChoice
};

/** The track that plays incoming MIDI. With no source that is the master track. */
struct LiveInputRouting
{
    Core::Sequencer::Uid trackUid = Core::Sequencer::noUid;
    LiveInputSource source = LiveInputSource::none;

    bool operator==(const LiveInputRouting&) const = default;
};
} // namespace Orvanta::Playback
