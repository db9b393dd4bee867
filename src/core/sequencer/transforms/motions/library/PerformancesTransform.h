#pragma once

#include "core/music_theory/Pitch.h"
#include "core/sequencer/transforms/motions/library/ExpressionTransform.h"

namespace Orvanta::Core::Sequencer::Expression::Performances
{
/** Plays a performance with the tones of each chord: every pitch class of the pattern takes one of the chord's and
    keeps its own octaves. Message thread only. */
class Transform final : public ExpressionTransform
{
public:
    using ExpressionTransform::ExpressionTransform;

    TransformType getTypeIndex() const override { return TransformType::performances; }
    std::string getDisplayName() const override { return "Performance"; }
    void reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes) override;

    /** The octaves in which a pattern plays each of its pitch classes, in the order of their first appearance,
        counted from its first note. */
    struct OctavesByClass
    {
        std::array<int, MusicTheory::semitonesPerOctave> classes {};
        std::array<std::vector<int>, MusicTheory::semitonesPerOctave> octaves {};
        std::size_t size = 0;
    };

private:
    bool applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord& chord,
                         double speedFactor) override;

    // Room that each chord's cycle is made in.
    TransformedNotes tones;
    OctavesByClass octavesByClass;
    std::vector<Voice> voices, voiceRoom;
};
} // namespace Orvanta::Core::Sequencer::Expression::Performances
