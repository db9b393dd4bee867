/*
 * Checks the table of twelve notes: lookup by index, name and uuid, interval and octave
 * arithmetic, spelling, and loading from JSON. Notes looked up by name come from the shared table
 * behind getInstance(), while the last two tests build tables of their own from a stream, so bad
 * input stays out of the shared one.
 */
#include "TheoryTesting.h"

namespace Orvanta::Core::MusicTheory
{
TEST(Notes, AreFoundByPitchNameAndUuid)
{
    const auto* notes = NotesData::getInstance();
    const auto note = notes->getNote(1);

    EXPECT_EQ(describe(notes->getNotes()), "C, C#, D, D#, E, F, F#, G, G#, A, A#, B");
    EXPECT_EQ(note->getFlatName(), "Db");
    EXPECT_EQ(noteNamed("D")->getFlatName(), "D");
    EXPECT_EQ(notes->getNote(juce::Uuid("d7e9a48f-e82d-4e19-93a4-5123578431ca")), note);

    for (const auto* name : { "C#/Db", "C#", "Db" })
        EXPECT_EQ(noteNamed(name), note) << name;

    // Names match exactly: Dbb is not read as C, and case counts.
    for (const auto* name : { "Dbb", "B#", "c", "" })
        EXPECT_EQ(noteNamed(name), nullptr) << name;

    EXPECT_EQ(notes->getNote(12), nullptr);
    EXPECT_EQ(notes->getNote(-1), nullptr);
    EXPECT_EQ(notes->getNote(notes->getRestNote()->getUuid()), nullptr);
}

TEST(Notes, MeasureIntervalsUpwardsAndDistancesTheShortWay)
{
    EXPECT_EQ(noteNamed("C")->getIntervalTo(*noteNamed("B")), 11);
    EXPECT_EQ(noteNamed("B")->getIntervalTo(*noteNamed("C")), 1);
    EXPECT_EQ(noteNamed("C")->getDistanceTo(*noteNamed("B")), 1);
    EXPECT_EQ(noteNamed("C")->getDistanceTo(*noteNamed("F#")), 6);
}

TEST(Notes, OctavesRoundDown)
{
    // Floors where C++ division would truncate: -1 / 12 is 0, yet pitch -1 lies in octave -1.
    for (const auto& [pitch, octave] : { std::pair { 60, 5 }, { 0, 0 }, { -1, -1 }, { -12, -1 }, { -13, -2 } })
        EXPECT_EQ(NotesData::getOctave(pitch), octave) << pitch;
}

TEST(Notes, AreSpelledFromAnyLetter)
{
    const struct
    {
        const char* note;
        const char* letter;
        const char* spelling;
    } cases[] {
        { "C#", "D", "Db" },      { "B", "C", "Cb" },      { "C", "B", "B#" }, { "D", "D", "D" },
        { "F#", "C", "C######" }, { "F", "B", "Bbbbbbb" }, { "C", "H", "H" },
    };

    // At six semitones both ways are equally long and the sign of the plain difference decides: F#
    // from C is 6 - 0, six sharps, and F from B is 5 - 11, six flats.
    for (const auto& [note, letter, spelling] : cases)
        EXPECT_EQ(noteNamed(note)->spellFrom(letter), spelling);
}

TEST(Notes, IncompleteEntriesAreSkipped)
{
    // A missing uuid, a pitch given as text or a bare number costs just that entry; loading goes
    // on, so the F at the end still arrives.
    auto json = streamOf(R"([
        { "pitch": 0, "isAccidental": false, "name": "C", "flatName": "", "sharpName": "" },
        { "pitch": 2, "isAccidental": false, "name": "D", "flatName": "", "sharpName": "", "uuid": "00" },
        { "pitch": "4", "isAccidental": false, "name": "E", "flatName": "", "sharpName": "", "uuid": "01" },
        7,
        { "pitch": 5, "isAccidental": false, "name": "F", "flatName": "", "sharpName": "", "uuid": "02" } ])");

    EXPECT_EQ(describe(NotesData(json).getNotes()), "F");
}

TEST(TheoryTables, StayEmptyWhenTheirDataIsNotJson)
{
    auto json = streamOf("not json");

    const NotesData notes(json);
    EXPECT_EQ(notes.getNumNotes(), 0);
    EXPECT_NE(notes.getRestNote(), nullptr);

    // Reading has moved the stream on, so without the rewind the next table would not see the bad
    // text.
    json.setPosition(0);
    const ChordTypeData types(json);
    EXPECT_TRUE(types.getChordTypes().empty());
    EXPECT_EQ(describe(types.getRestType()), "Rest");

    json.setPosition(0);
    EXPECT_TRUE(ScalesData(json).getAllScales().empty());
}
} // namespace Orvanta::Core::MusicTheory
