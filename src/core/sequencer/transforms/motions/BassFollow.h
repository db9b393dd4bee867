/*
 * Declares a motion that reduces a chord to its bottom voice, with SingleVoiceMotion as its base.
 */
#pragma once

#include "core/sequencer/transforms/motions/SingleVoiceMotion.h"

namespace Orvanta::Core::Sequencer
{
/** Plays the lowest note of each chord. Message thread only. */
class BassFollow final : public SingleVoiceMotion
{
public:
    struct Keys : SingleVoiceMotion::Keys
    {
        // A key apart from the inherited timingLength, so that the two length factors are stored
        // separately.
        static constexpr auto voiceLength = "bassFollowLength";
    };

    BassFollow(Uid uid, Project& project, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::bassFollow; }
    std::string getDisplayName() const override { return "Bass Follow"; }
    bool generatePattern(TransformedNotes& notes) override;
};
} // namespace Orvanta::Core::Sequencer
