/*
 * Plays voice 0 of each chord through pickVoice, with the length factor read from the motion's own
 * parameter each time.
 */
#include "core/sequencer/transforms/motions/BassFollow.h"

namespace Orvanta::Core::Sequencer
{
BassFollow::BassFollow(Uid uidToUse, Project& owner, UndoManager& history, bool serialize)
    : SingleVoiceMotion(uidToUse, owner, history, serialize)
{
    createLengthParameter(Keys::voiceLength);
}

bool BassFollow::generatePattern(TransformedNotes& notes)
{
    pickVoice(notes, 0, getLengthFactor(Keys::voiceLength));
    return true;
}
} // namespace Orvanta::Core::Sequencer
