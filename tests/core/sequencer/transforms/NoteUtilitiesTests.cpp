/*
 * Checks three free functions that work on note lists: sorting, ending notes at the next strike of
 * their key, and grouping by chord. Notes are built by hand, and results are read back as source
 * uids, which tell apart notes that are equal otherwise.
 */
#include "core/sequencer/transforms/NoteUtilities.h"

#include "core/sequencer/clips/Chord.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sequencer
{
namespace
{
TransformedNote noteAt(Uid uid, std::uint8_t key, double start, double length = 100.0)
{
    return { Note(uid, { start, length }, key, 100), false };
}

std::vector<Uid> uidsOf(const TransformedNotes& notes)
{
    std::vector<Uid> uids;
    for (const auto& note : notes)
        uids.push_back(note.sourceUid);

    return uids;
}
} // namespace

TEST(NoteUtilities, SortsByStartThenKeyAndKeepsEqualNotesInOrder)
{
    // Uids 1 and 4 differ in nothing else, so their order shows that the sort is stable, and uid
    // 1, the earlier one, survives the removal of duplicates.
    auto notes = TransformedNotes { noteAt(1, 64, 0.0), noteAt(2, 50, 480.0), noteAt(3, 60, 0.0), noteAt(4, 64, 0.0) };

    sortNotes(notes, SortDirection::descending);
    EXPECT_EQ(uidsOf(notes), (std::vector<Uid> { 2, 1, 4, 3 }));

    sortAndRemoveDuplicates(notes);
    EXPECT_EQ(uidsOf(notes), (std::vector<Uid> { 3, 1, 2 }));
}

TEST(NoteUtilities, EndsANoteWhereItsKeyIsStruckAgain)
{
    const struct
    {
        double length;
        double nextStart;
        SameKeyLimit limit;
        double expected;
    } cases[] {
        { 960.0, 480.0, SameKeyLimit::cut, 480.0 },         { 240.0, 480.0, SameKeyLimit::cut, 240.0 },
        { 240.0, 480.0, SameKeyLimit::cutOrExtend, 480.0 }, { 240.0, 0.0, SameKeyLimit::cutOrExtend, 240.0 },
        { -1.0, 480.0, SameKeyLimit::cut, -1.0 },
    };

    for (const auto& [length, nextStart, limit, expected] : cases)
    {
        // The note on key 62 lies between the two on key 60 and must not end the first. A strike
        // at the same start (0.0) does not count as the next one, and a length of -1 is left
        // alone.
        TransformedNotes notes { noteAt(1, 60, 0.0, length), noteAt(2, 62, 10.0), noteAt(3, 60, nextStart) };
        limitToNextSameKey(notes, limit);
        EXPECT_EQ(notes.front().length, expected);
    }
}

TEST(NoteUtilities, GroupsRunsOfOneChordOnlyWhileEveryNoteHasOne)
{
    const auto first = std::make_shared<Chord>(MusicTheory::ChordPtr());
    const auto second = std::make_shared<Chord>(MusicTheory::ChordPtr());
    TransformedNotes notes { noteAt(1, 60, 0.0), noteAt(2, 64, 0.0), noteAt(3, 67, 0.0), noteAt(4, 72, 0.0) };
    // Uid 4 returns to the first chord after uid 3 interrupted it, so it opens a third group
    // instead of joining uids 1 and 2.
    notes[0].link = notes[1].link = notes[3].link = first.get();
    notes[2].link = second.get();

    const auto groups = groupNotesBySource(notes);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(uidsOf(groups.front()), (std::vector<Uid> { 1, 2 }));

    notes[2].link = nullptr;
    EXPECT_TRUE(groupNotesBySource(notes).empty());
}
} // namespace Orvanta::Core::Sequencer
