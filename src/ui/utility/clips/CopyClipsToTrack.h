#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <memory>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class Clip;
class Track;
} // namespace Orvanta::Core::Sequencer

namespace Orvanta::UI::Utility
{
/** Copies each clip, in the order given, into the track's arrangement and places the copy after the track's last clip
    (the one that starts last), so that the copies follow each other end to end. A negative length gives each copy the
    length that its source has on the track that holds it. Stops at the first clip that cannot be copied.

    Joins the undo step that is open, if any. Returns the uids of the copies placed. Message thread only. */
std::vector<Core::Sequencer::Uid> copyClipsToTrack(const std::vector<std::shared_ptr<Core::Sequencer::Clip>>& clips,
                                                   Core::Sequencer::Track& track, double length);

/** As the length of copyClipsToTrack(). */
inline constexpr double ownLength = -1.0;
} // namespace Orvanta::UI::Utility
