#include "core/sequencer/clips/Note.h"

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

    note.deserialize({ { "noteKey", 61u }, { "timeStart", std::numeric_limits<double>::infinity() } });
    EXPECT_EQ(note.serialize(), storedNote(3, 0, 0, 0.0, 0.0));

    note.deserialize({ { "uid", 5.0 } });
    EXPECT_EQ(note.getUid(), noUid);
}

} // namespace
} // namespace Orvanta::Core::Sequencer
