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
    void reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes) override;

protected:
    bool applyMotion(TransformedNotes& notes) override { return generatePattern(notes); }

    /** Replaces the notes, which come in runs that link to one chord each, with the note at this index of each run
        that has one, its length scaled unless it is open-ended; with none when any note has no live link. Returns the
        most notes that a run has, 0 when there are none. */
    std::size_t pickVoice(TransformedNotes& notes, std::size_t index, float lengthFactor);

private:
    TransformedNotes voice;
};
} // namespace Orvanta::Core::Sequencer
