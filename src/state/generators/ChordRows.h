#pragma once

#include "core/music_theory/Handles.h"

/** The generators behind the rows of the Create page. They keep no state and may run on any thread.

    Every chord they return is the caller's own. A null scale or chord gives an empty result, and a null entry in a
    list is a slot that stays empty. */
namespace Orvanta::State::Utils
{
using Core::MusicTheory::ChordList;
using Core::MusicTheory::ChordPtr;
using Core::MusicTheory::ScalePtr;

using ChordRows = std::vector<ChordList>;

inline constexpr int notesInTriad = 3;

/** The octave in which chords are offered unless the user has chosen another. */
inline constexpr int defaultRowOctave = 2;
} // namespace Orvanta::State::Utils
