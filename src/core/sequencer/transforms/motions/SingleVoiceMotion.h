#pragma once

#include "core/sequencer/transforms/motions/MotionTransform.h"

namespace Orvanta::Core::Sequencer
{
/** The base of the motions that reduce each chord to one of its notes. They repeat no cycle, so generatePattern takes
    all chords at once and the timing parameters have no effect. Message thread only. */
class SingleVoiceMotion : public MotionTransform
{
public:
    using MotionTransform::MotionTransform;

    bool isNonPatternMotion() const override { return true; }
    juce::String getPatternName() const override { return getDisplayName(); }

protected:
    bool applyMotion(TransformedNotes& notes) override { return generatePattern(notes); }

    /** The note at this index of each chord that has one, with its length scaled unless it is open-ended. */
    static TransformedNotes pickVoice(const std::vector<TransformedNotes>& chords, std::size_t index,
                                      float lengthFactor);
};
} // namespace Orvanta::Core::Sequencer
