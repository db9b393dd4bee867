#pragma once

#include "core/music_theory/Handles.h"

#include <juce_core/juce_core.h>

/** Ways from one chord to related ones. They make new chords, and give null for a null chord or a rest. Any thread. */
namespace Orvanta::Core::MusicTheory
{
/** The major or minor triad on the chord's root, in its octave and inversion. Without a third it is major, unless the
    chord has a #9. */
ChordPtr reduceToTriad(const ChordPtr& chord);

/** The neo-Riemannian moves from the chord's triad. From C major, P leads to C minor, L to E minor, R to A minor, N to
    F minor and S to C# minor. */
ChordPtr getParallelTriad(const ChordPtr& chord);
ChordPtr getLeadingToneTriad(const ChordPtr& chord);
ChordPtr getRelativeTriad(const ChordPtr& chord);
ChordPtr getNebenverwandtTriad(const ChordPtr& chord);
ChordPtr getSlideTriad(const ChordPtr& chord);

/** The move named "P", "L", "R", "N" or "S"; any other name gives the chord's own triad. */
ChordPtr applyNeoRiemannian(const ChordPtr& chord, const juce::String& moveName);

/** The results of P, L, R, N and S, in this order. Empty for a null chord. */
ChordList getNeoRiemannianNeighbours(const ChordPtr& chord);

/** The semitones, -5 to 6, that put a chord on the root of a key or, when one is major and the other minor, on the
    root of its relative key. */
int getTranspositionToRoot(bool targetIsMinor, const NotePtr& target, const ChordPtr& chord);

/** Counts each pitch class once; 0 when either argument is null. */
int countNotesOutsideScale(const ChordPtr& chord, const ScalePtr& scale);

/** True unless the formula holds "b3" or "#9". */
bool isMajorQuality(const ChordPtr& chord);

/** The first chord with the target's root and the same answer to isMajorQuality(), or the end. */
ChordList::const_iterator findSameRootAndQuality(const ChordList& chords, const ChordPtr& target);
} // namespace Orvanta::Core::MusicTheory
