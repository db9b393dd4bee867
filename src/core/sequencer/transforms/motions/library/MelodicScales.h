#pragma once

#include "core/music_theory/Handles.h"

#include <span>

/** How a melody finds its way into the scale of a chord. Any thread; the audio thread once prepareScaleTables() has
    run, given lists with room enough. */
namespace Orvanta::Core::Sequencer::Expression
{
/** Where a melody takes its scale from. Projects store these numbers. */
enum class PhraseMode
{
    chord,
    scale
};

/** How a scale is found for a chord. */
enum class ScaleFit
{
    byChordType, ///< The usual scale for its type, whatever the key.
    nearestToKey ///< The mode that holds the chord and strays least from the key.
};

/** Builds the tables that choosing a scale reads, which would otherwise be built the first time one is chosen. Call it
    before that may happen on the audio thread. */
void prepareScaleTables();

/** The scale in which to play over a chord, or null. The root, the type and the chord's own scale may be null. */
MusicTheory::ScalePtr chooseScaleForChord(const std::vector<int>& keys, const MusicTheory::NotePtr& root,
                                          const MusicTheory::ChordTypePtr& type,
                                          const MusicTheory::ScalePtr& chordScale, PhraseMode mode, ScaleFit fit);

/** Moves notes degree by degree into another scale, by the shortest way between the roots. The result ascends and has
    no repeats. */
std::vector<int> mapNotesToScale(const std::vector<int>& notes, const MusicTheory::ScalePtr& from,
                                 const MusicTheory::ScalePtr& to);

/** The same into a list of the caller's, which allocates nothing while it has room for the notes. */
void mapNotesToScale(std::span<const int> notes, const MusicTheory::ScalePtr& from, const MusicTheory::ScalePtr& to,
                     std::vector<int>& mapped);
} // namespace Orvanta::Core::Sequencer::Expression
