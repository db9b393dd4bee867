#pragma once

#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/bindings/Snapshot.h"
#include "playback/handover/ReleasePool.h"

/** Renders what bound keys play. The pool is given every sequence. Message thread only. */
namespace Orvanta::Bind
{
/** A chord is rendered from its notes, to sound for as long as its key is held; any other clip as it is placed. */
BoundClip renderBoundClip(const Core::Sequencer::Track& track, Uid clipUid, Playback::ReleasePool& pool);

/** One record for each of those clips of the master track: what the child tracks play during it. */
std::vector<ChildTrackSlices> collectChildTrackSlices(const Core::Sequencer::Track& master,
                                                      const std::vector<Uid>& clipUids,
                                                      const std::set<Uid>& childTrackUids, Playback::ReleasePool& pool);
} // namespace Orvanta::Bind
