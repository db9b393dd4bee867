#pragma once

#include "core/sequencer/clips/TransformedNote.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

/** Adds that many notes to each bar that has any, or takes up to that many out of it when the change is negative.
    The same notes always give the same result, in ascending order. False, with nothing done, for more notes than a bar
    has room for.
*/
bool changeBarDensity(TransformedNotes& notes, int change);

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
