#pragma once

#include <memory>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class Clip;
class Track;
} // namespace Orvanta::Core::Sequencer

namespace Orvanta::UI::Utility
{
/** Appends copies of the clips to the track, one after another from the end of its last clip, each as long as given
    or, for a negative length, as long as its source on the track that holds it. Stops at the first clip that cannot
    be copied. Every step is an undoable edit of its own unless a transaction is open. Message thread only. */
void copyClipsToTrack(const std::vector<std::shared_ptr<Core::Sequencer::Clip>>& clips, Core::Sequencer::Track& target,
                      double length);
} // namespace Orvanta::UI::Utility
