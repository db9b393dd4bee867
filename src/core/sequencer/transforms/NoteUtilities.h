#pragma once

#include "core/sequencer/clips/TransformedNote.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

/** What the transforms share for working on their notes. Any thread. */
namespace Orvanta::Core::Sequencer
{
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

/** A stable sort, as std::ranges::stable_sort, that borrows its room from `scratch`: it allocates only when that has
    less capacity than there are items. Whatever `scratch` held is lost. */
template <typename T, typename Less = std::ranges::less, typename Projection = std::identity>
void stableSort(std::vector<T>& items, std::vector<T>& scratch, Less less = {}, Projection projection = {})
{
    const auto size = items.size();

    if (size < 2)
        return;

    const auto before = [&](const T& a, const T& b)
    { return std::invoke(less, std::invoke(projection, a), std::invoke(projection, b)); };

    scratch.resize(size);
    auto* source = &items;
    auto* target = &scratch;

    // Runs of one width are merged pairwise into the other vector; a merge takes from the first run on ties.
    for (std::size_t width = 1; width < size; width *= 2)
    {
        const auto at = [](std::vector<T>& vector, std::size_t index)
        { return vector.begin() + static_cast<std::ptrdiff_t>(index); };

        for (std::size_t start = 0; start < size; start += 2 * width)
        {
            const auto middle = std::min(start + width, size);
            const auto end = std::min(start + 2 * width, size);
            std::merge(std::make_move_iterator(at(*source, start)), std::make_move_iterator(at(*source, middle)),
                       std::make_move_iterator(at(*source, middle)), std::make_move_iterator(at(*source, end)),
                       at(*target, start), before);
        }

        std::swap(source, target);
    }

    if (source != &items)
        std::ranges::move(*source, items.begin());
}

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

/** Splits the notes into runs that link to the same chord. Empty when any note has no live link. */
std::vector<TransformedNotes> groupNotesBySource(const TransformedNotes& notes);
} // namespace Orvanta::Core::Sequencer
