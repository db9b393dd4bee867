#pragma once

#include "core/sequencer/transforms/motions/library/ExpressionTransform.h"

namespace Orvanta::Core::Sequencer::Expression::StrummedSequences
{
/** Which end of a large chord the short strums on weak beats leave out. Stored by number. */
enum class Alternative
{
    off,
    avoidLows,
    avoidHighs
};

/** Strums each chord in the rhythm of a pattern: the events at one position make one strum, of as many notes as there
    are events, accented by its place in the project's bar. Message thread only. */
class Transform final : public ExpressionTransform
{
public:
    struct Keys : ExpressionTransform::Keys
    {
        static constexpr auto direction = "direction";
        static constexpr auto profile = "profile";
        static constexpr auto alternative = "alternative";
    };

    using ExpressionTransform::ExpressionTransform;

    TransformType getTypeIndex() const override { return TransformType::strummedSequences; }
    std::string getDisplayName() const override { return "Strummed Sequence"; }
    bool restartsAtEachChord() const override { return true; }
    void refreshParameters() override;
    void reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes) override;

private:
    bool applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord& chord,
                         double speedFactor) override;

    /** Replaces the chord's notes with the cycle. */
    void strumCycle(TransformedNotes& notes, const Data::ExpressionsData& pattern, int octaveDiff, double speedFactor);

    // Room that each chord's cycle is made in.
    TransformedNotes chord, strum;
    Data::ExpressionEvents group, groupRoom;
};
} // namespace Orvanta::Core::Sequencer::Expression::StrummedSequences
