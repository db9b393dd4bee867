#pragma once

#include "core/data/expressions/ExpressionSet.h"
#include "core/sequencer/clips/TransformedNote.h"

#include <optional>

namespace Orvanta::Core::Sequencer::Passages
{
/** Lays a pattern over a chord, stretched to that many ticks. The pattern's own chord becomes this one, its chord tones
    become the matching notes, and what lies above or below runs on through the chord's pitch classes.

    Nothing for a chord of fewer than three notes or without its root, or a pattern without notes or length.
    Any thread but the audio thread. */
std::optional<TransformedNotes> voicePassage(const Data::ExpressionsData& pattern, const TransformedNotes& chord,
                                             int rootPitchClass, double cycleLength);
} // namespace Orvanta::Core::Sequencer::Passages
