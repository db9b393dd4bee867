#include "core/sequencer/transforms/motions/library/PassagesTransform.h"

#include "core/music_theory/Note.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/transforms/motions/library/Passage.h"

namespace Orvanta::Core::Sequencer::Passages
{
void Transform::refreshParameters()
{
    if (!getPatternId().isNull())
        createPatternParameters("Pattern", getLibrary().getPassageChoices());
}

Data::ExpressionSetPtr Transform::getPattern() const
{
    return getLibrary().getPassageSet(getPatternId());
}

double Transform::getResolution() const
{
    return ticksPerQuarterNote / getSpeedFactor();
}

bool Transform::generatePattern(TransformedNotes& notes)
{
    const auto set = getPattern();
    const auto chord = findCommonChord(notes);

    if (set == nullptr || chord == nullptr || chord->getRootNote() == nullptr)
        return false;

    auto passage = voicePassage(set->expressionsData, notes, chord->getRootNote()->getPitch(),
                                ticksPerWholeNote / getSpeedFactor());

    if (passage.has_value())
        notes = std::move(*passage);

    return passage.has_value();
}
} // namespace Orvanta::Core::Sequencer::Passages
