/*
 * Checks a note in storage and in playing: the round trip through serialize and deserialize,
 * compared with the map storedNote builds, and the link from a played note to its chord. A stored
 * note's link does not keep its chord alive, and a TransformedNote carries a bare pointer, so a
 * HeldChords has to keep the chord for as long as that pointer is read. Weak pointers show which
 * chords are still alive after the holder is emptied or pruned.
 */
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/clips/Note.h"
#include "core/sequencer/clips/TransformedNote.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sequencer
{
namespace
{

SerializedData storedNote(Uid uid, std::uint8_t key, std::uint8_t velocity, double start, double length)
{
    return { { "uid", uid },
             { "noteKey", key },
             { "noteVelocity", velocity },
             { "timeStart", start },
             { "timeLength", length } };
}

TEST(StoredNote, IsSavedAndRestoredUnderItsKnownKeys)
{
    const auto stored = storedNote(3, 60, 100, 960.0, 480.0);
    EXPECT_EQ(Note(3, { 960.0, 480.0 }, 60, 100).serialize(), stored);

    Note restored;
    restored.deserialize(stored);
    EXPECT_EQ(restored.serialize(), stored);
}

TEST(StoredNote, ReadsDamagedFieldsAsZeroButKeepsItsUidWhenNoneIsStored)
{
    Note note(3, { 960.0, 480.0 }, 60, 100);

    // The key comes as an unsigned int where storedNote writes a std::uint8_t, so it reads as 0
    // and not as 61. The infinite start becomes 0.0, and so do the fields left out.
    note.deserialize({ { "noteKey", 61u }, { "timeStart", std::numeric_limits<double>::infinity() } });
    EXPECT_EQ(note.serialize(), storedNote(3, 0, 0, 0.0, 0.0));

    // A uid of the wrong type is not treated like a missing one: the 3 that the call above kept is
    // lost here.
    note.deserialize({ { "uid", 5.0 } });
    EXPECT_EQ(note.getUid(), noUid);
}

TEST(PlayedNote, PointsToTheChordOfItsStoredNoteWhileItsHolderHoldsIt)
{
    auto chord = std::make_shared<Chord>(std::vector<std::uint8_t> { 60, 64, 67 });
    const std::weak_ptr<Chord> watch = chord;
    Note stored(1, { 0.0, 960.0 }, 60, 100);
    stored.link = chord;

    HeldChords held;
    const TransformedNote played(stored, true, held);
    chord.reset();

    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(played.link, watch.lock().get());

    // A chord that is gone is no chord.
    held = {};
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(TransformedNote(stored, true, held).link, nullptr);
}

TEST(PlayedNote, HeldChordsKeepOnlyThoseThatNotesPointToAndNoNoteKeepsOneThatIsNotHeld)
{
    // A clip's few chords, and the thousands of one that lies below a long master track.
    for (const auto numChords : { 3, 300 })
    {
        std::vector<std::weak_ptr<Chord>> watches;
        HeldChords held;
        TransformedNotes played, base(1);
        const auto notHeld = std::make_shared<Chord>(std::vector<std::uint8_t> { 69, 72, 76 });

        for (int index = 0; index < numChords; ++index)
        {
            const auto chord = std::make_shared<Chord>(std::vector<std::uint8_t> { 60, 64, 67 });
            watches.push_back(chord);
            held.hold(chord);

            // Every other chord is played, by a run of two notes; the other chords are no note's.
            if (index % 2 == 0)
            {
                played.resize(played.size() + 2);
                played.end()[-1].link = played.end()[-2].link = chord.get();
            }
        }

        // The first chord is held a second time, so that the pruning meets a duplicate.
        held.hold(watches.front().lock());
        // Splits the first chord's run of two: its notes now stand at 0 and 2, around one whose
        // chord is not held.
        played.insert(played.begin() + 1, TransformedNote())->link = notHeld.get();
        base.emplace_back().link = watches.back().lock().get();
        held.keepOnlyThoseOf({ &played, &base });

        // Of 3 chords, just index 1 goes. Of 300, the odd ones go except 299, which the last base
        // note points to.
        for (int index = 0; index < numChords; ++index)
            EXPECT_EQ(watches[static_cast<std::size_t>(index)].expired(), index % 2 != 0 && index != numChords - 1)
                << numChords << " chords, " << index;

        EXPECT_EQ(played[1].link, nullptr);
        EXPECT_EQ(played[0].link, watches.front().lock().get());
        EXPECT_EQ(played[2].link, watches.front().lock().get());
        // The last even index, which is the last chord played: 2 of 3 chords, 298 of 300.
        EXPECT_EQ(played.back().link, watches[static_cast<std::size_t>((numChords - 1) / 2 * 2)].lock().get());
        EXPECT_EQ(base.front().link, nullptr);
        EXPECT_EQ(base.back().link, watches.back().lock().get());
    }
}

} // namespace
} // namespace Orvanta::Core::Sequencer
