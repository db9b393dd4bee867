#pragma once

#include "core/sequencer/transforms/motions/library/ExpressionTransform.h"
#include "core/sequencer/transforms/motions/library/MelodicScales.h"

namespace Orvanta::Core::Sequencer::Expression
{
/** Plays a tune, a bass line or a sequence over each chord, moved from the key it is written in into a scale that
    suits the chord. Message thread only. */
class MelodicTransform final : public ExpressionTransform
{
public:
    struct Keys : ExpressionTransform::Keys
    {
        static constexpr auto phraseMode = "phraseMode";
        static constexpr auto phraseStyle = "phraseStyle";

        /** Octaves added to every note. It has no parameter. */
        static constexpr auto melodyOctave = "melodyOctave";
    };

    /** Projects store these numbers. */
    enum class PhraseStyle
    {
        melody,
        chordAndMelody
    };

    using ExpressionTransform::ExpressionTransform;

    TransformType getTypeIndex() const override { return TransformType::melodic; }
    void refreshParameters() override;
    bool sustainsChordNotes() const override;
    bool extendsPastChord() const override;
    bool readsChordIdentity() const override { return true; }

private:
    bool applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord& chord,
                         double speedFactor) override;

    int getOctaveOffset(Data::ExpressionType type, const MusicTheory::Scale& key) const;
};
} // namespace Orvanta::Core::Sequencer::Expression
