#pragma once

#include "core/sequencer/base/ActionContext.h"

namespace Orvanta::Core::Sequencer
{

class NoteSequence;
class Track;

/** Gives a sequence that has just landed on a track the transforms that every clip there has, unless it has them
    already. On a detached track it detaches the sequence first.
*/
void givePlacementTransforms(NoteSequence& sequence, const Track& track, const ActionContext& context);

} // namespace Orvanta::Core::Sequencer
