/*
 * Orders, deduplicates, shortens and groups lists of notes for the transforms. The sorts share one
 * stable ordering, by start and then key, and the removal of duplicates relies on it to bring
 * equal notes next to each other. Grouping cuts the list wherever the linked chord changes, first
 * as views into the caller's vector, then as copies.
 */
#include "core/sequencer/transforms/NoteUtilities.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace Orvanta::Core::Sequencer
{
bool noteStartsBefore(const TransformedNote& a, const TransformedNote& b)
{
    return a.start < b.start || (a.start == b.start && a.key < b.key);
}

bool noteEndsAfter(const TransformedNote& a, const TransformedNote& b)
{
    return b.getEnd() > a.getEnd();
}

void sortNotes(TransformedNotes& notes, SortDirection direction)
{
    // Sorting ascending through reverse iterators leaves the list descending, with equal notes
    // still in their old order.
    if (direction == SortDirection::ascending)
        std::stable_sort(notes.begin(), notes.end(), noteStartsBefore);
    else
        std::stable_sort(notes.rbegin(), notes.rend(), noteStartsBefore);
}

void sortNotes(TransformedNotes& notes, TransformedNotes& scratch)
{
    stableSort(notes, scratch, noteStartsBefore);
}

void sortAndRemoveDuplicates(TransformedNotes& notes)
{
    sortNotes(notes);

    const auto isDuplicate = [](const auto& a, const auto& b) { return a.key == b.key && a.start == b.start; };
    notes.erase(std::unique(notes.begin(), notes.end(), isDuplicate), notes.end());
}

bool containsKey(const TransformedNotes& notes, std::uint8_t key)
{
    return std::ranges::find(notes, key, &TransformedNote::key) != notes.end();
}

void limitToNextSameKey(TransformedNotes& notes, SameKeyLimit limit)
{
    std::array<TransformedNote*, std::numeric_limits<std::uint8_t>::max() + 1> latestByKey {};

    for (auto& note : notes)
    {
        auto* earlier = std::exchange(latestByKey[note.key], &note);
        if (earlier == nullptr)
            continue;

        // With one key at 0 and 240, a first note of length 480 is cut to 240, while one of length
        // 100 grows to 240 only under cutOrExtend. A gap of zero or less changes nothing.
        const auto gap = note.start - earlier->start;
        if (gap > 0.0 && (gap < earlier->length || limit == SameKeyLimit::cutOrExtend))
            earlier->length = gap;
    }
}

std::vector<std::span<const TransformedNote>> findRunsBySource(const TransformedNotes& notes)
{
    std::vector<std::span<const TransformedNote>> runs;
    const Chord* runSource = nullptr;
    std::size_t runStart = 0;

    for (std::size_t index = 0; index < notes.size(); ++index)
    {
        const auto* source = notes[index].link;
        if (source == nullptr)
            return {};

        // Only neighbours are joined: links A, A, B, A give three runs, not two.
        if (source == runSource)
            continue;

        // The first note opens a run without closing one, as no notes lie before it.
        if (index > 0)
            runs.emplace_back(notes.data() + runStart, index - runStart);

        runStart = index;
        runSource = source;
    }

    if (!notes.empty())
        runs.emplace_back(notes.data() + runStart, notes.size() - runStart);

    return runs;
}

std::vector<TransformedNotes> groupNotesBySource(const TransformedNotes& notes)
{
    const auto runs = findRunsBySource(notes);

    // Each group in one allocation: a long song's track holds thousands of chords.
    std::vector<TransformedNotes> groups;
    groups.reserve(runs.size());

    for (const auto run : runs)
        groups.emplace_back(run.begin(), run.end());

    return groups;
}
} // namespace Orvanta::Core::Sequencer
