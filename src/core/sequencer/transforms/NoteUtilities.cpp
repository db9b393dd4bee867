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
    std::vector<TransformedNotes> groups;
    std::shared_ptr<Chord> groupSource;

    for (const auto& note : notes)
    {
        const auto source = note.link.lock();
        if (source == nullptr)
            return {};

        if (std::exchange(groupSource, source) != source)
            groups.emplace_back();

        groups.back().push_back(note);
    }

    return groups;
}
} // namespace Orvanta::Core::Sequencer
