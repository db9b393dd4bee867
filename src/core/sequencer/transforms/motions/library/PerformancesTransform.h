#pragma once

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

private:
    bool applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord& chord,
                         double speedFactor) override;
};
} // namespace Orvanta::Core::Sequencer::Expression::Performances
