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
    void reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes) override;

private:
    bool applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord& chord,
                         double speedFactor) override;

    int getOctaveOffset(Data::ExpressionType type, const MusicTheory::Scale& key) const;

    /** The tritone of the key is the harshest note that a chord's own scale can bring in. It gives way to the key's
        note of the same degree, unless the chord stands on it. */
    void avoidTritone(const MusicTheory::ScalePtr& scale, const MusicTheory::ScalePtr& key,
                      const MusicTheory::NotePtr& chordRoot);

    /** Room for the steps of one cycle. */
    std::vector<int> keys, mapped, pitches, moved;
    std::vector<Voice> voices;
    TransformedNotes sortRoom;
};
} // namespace Orvanta::Core::Sequencer::Expression
