#pragma once

#include "core/data/expressions/ExpressionSet.h"
#include "core/sequencer/clips/TransformedNote.h"

#include <span>

namespace Orvanta::Core::Sequencer::Passages
{
/** What laying a pattern over a chord works in. Kept from chord to chord, it allocates nothing once it has had room
    for the largest pattern and passage. */
class PassageRoom
{
public:
    /** Makes room for a pattern of that many events and a passage of that many notes. */
    void reserve(std::size_t mostEvents, std::size_t mostNotes);

    /** The pattern's events, each run of one position sorted by note. */
    Data::ExpressionEvents events;

    /** Each run's events within `events`. */
    std::vector<std::span<Data::ExpressionEvent>> runs;

    TransformedNotes passage;
};

/** Lays a pattern over a chord, stretched to that many ticks, into room.passage. The pattern's own chord becomes this
    one, its chord tones become the matching notes, and what lies above or below runs on through the chord's pitch
    classes. A passage stops at mostNotes.

    False for a chord of fewer than three notes or without its root, or a pattern without notes or length. Any thread;
    the audio thread given room enough. */
bool voicePassage(const Data::ExpressionsData& pattern, const TransformedNotes& chord, int rootPitchClass,
                  double cycleLength, std::size_t mostNotes, PassageRoom& room);
} // namespace Orvanta::Core::Sequencer::Passages
