#pragma once

#include "core/sequencer/transforms/motions/library/ExpressionTransform.h"

namespace Orvanta::Core::Sequencer::Expression::Rhythms
{
/** Plays each chord as it is voiced, in the rhythm of a pattern whose events count the chord's notes from below.
    Message thread only. */
class Transform final : public ExpressionTransform
{
public:
    using ExpressionTransform::ExpressionTransform;

    TransformType getTypeIndex() const override { return TransformType::rhythms; }
    std::string getDisplayName() const override { return "Rhythm"; }
    void reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes) override;

private:
    bool applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord& chord,
                         double speedFactor) override;

    std::vector<Voice> voices;
};
} // namespace Orvanta::Core::Sequencer::Expression::Rhythms
