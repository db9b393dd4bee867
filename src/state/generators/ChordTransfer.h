#pragma once

#include "state/generators/ChordRows.h"

namespace Orvanta::State::Utils
{
/** Carries each chord degree by degree into the other scale, by the shorter way, and names it anew. */
ChordList convertChordsToScale(const ChordList& chords, const ScalePtr& from, const ScalePtr& to);

/** The chord without anything but its root, third and fifth. */
ChordPtr getTriad(const ChordPtr& chord);
} // namespace Orvanta::State::Utils
