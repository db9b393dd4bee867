#pragma once

#include "core/sequencer/clips/TransformedNote.h"
#include "platform/StableSort.h"

#include <cstdint>
#include <span>
#include <vector>

/** What the transforms share for working on their notes. Any thread. */
namespace Orvanta::Core::Sequencer
{
using Platform::stableSort;

/** The order of every sort here: by start, then by key. */
bool noteStartsBefore(const TransformedNote& a, const TransformedNote& b);

/** True when b ends after a: the ordering with which std::max_element finds the note that ends last. */
bool noteEndsAfter(const TransformedNote& a, const TransformedNote& b);

enum class SortDirection
{
    ascending,
    descending
};

/** Equal notes keep their order in both directions. */
void sortNotes(TransformedNotes& notes, SortDirection direction = SortDirection::ascending);

/** The same as sortNotes, ascending, with room from `scratch`. */
void sortNotes(TransformedNotes& notes, TransformedNotes& scratch);

/** Sorts ascending and keeps the first of the notes that share a start and a key. */
void sortAndRemoveDuplicates(TransformedNotes& notes);

bool containsKey(const TransformedNotes& notes, std::uint8_t key);

enum class SameKeyLimit
{
    cut,
    cutOrExtend
};

/** Ends each note where the next one of its key in the vector begins, if that one begins later. */
void limitToNextSameKey(TransformedNotes& notes, SameKeyLimit limit = SameKeyLimit::cut);

/** The runs of notes that link to the same chord, where they lie. Empty when any note has no live link. */
std::vector<std::span<const TransformedNote>> findRunsBySource(const TransformedNotes& notes);

/** The same runs, each copied into a vector of its own. */
std::vector<TransformedNotes> groupNotesBySource(const TransformedNotes& notes);
} // namespace Orvanta::Core::Sequencer
