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

        const auto gap = note.start - earlier->start;
        if (gap > 0.0 && (gap < earlier->length || limit == SameKeyLimit::cutOrExtend))
            earlier->length = gap;
    }
}

std::vector<TransformedNotes> groupNotesBySource(const TransformedNotes& notes)
{
    // Where each group begins, found first so that each group is made in one allocation: a long song's track holds
    // thousands of chords.
    std::vector<std::size_t> groupStarts;
    std::shared_ptr<Chord> groupSource;

    for (std::size_t index = 0; index < notes.size(); ++index)
    {
        auto source = notes[index].link.lock();
        if (source == nullptr)
            return {};

        if (source != groupSource)
            groupStarts.push_back(index);

        groupSource = std::move(source);
    }

    std::vector<TransformedNotes> groups;
    groups.reserve(groupStarts.size());

    for (std::size_t group = 0; group < groupStarts.size(); ++group)
    {
        const auto end = group + 1 < groupStarts.size() ? groupStarts[group + 1] : notes.size();
        const auto first = notes.begin() + static_cast<std::ptrdiff_t>(groupStarts[group]);
        groups.emplace_back(first, notes.begin() + static_cast<std::ptrdiff_t>(end));
    }

    return groups;
}
} // namespace Orvanta::Core::Sequencer
