/*
 * Checks the XML form of a chord set in both directions: a set built in memory is written, read
 * back and looked up in the library, and hand-written documents go through the validator. The
 * round trip depends on its order, because the library knows nothing of the written file until its
 * folder is loaded.
 */
#include "ChordSetFixtures.h"
#include "core/data/chord_sets/ChordSetXml.h"

namespace Orvanta::Core::Data
{
using namespace MusicTheory;
using namespace Testing;
using testing::ElementsAre;

namespace
{
ChordPtr chordOf(Pitches offsets)
{
    return std::make_shared<Chord>(std::make_shared<Voicing>(std::move(offsets), Voicing::Source::named));
}

bool isValid(const juce::String& text)
{
    // Text that does not parse gives a null element, and the validator must answer that with
    // false.
    return ChordSet::isValidChordSetXml(juce::parseXML(text).get());
}
} // namespace

TEST(ChordSetXml, ASavedSetLoadsAgainWithTheNotesThatAFileCanHold)
{
    ChordSets library(userFolder(), detectionFolder(), catalogueOf({}));
    const auto file = userFolder().getChildFile("Mine/Verse 1.2.xml");
    const juce::Uuid uuid;
    // Offsets count from note 60, so -49, -48, 67 and 68 stand for 11, 12, 127 and 128. A file
    // holds 12 and 127 but not the notes beyond them. The second chord therefore loses both its
    // notes and is left out, as is the empty one, and two of the four chords come back.
    const ChordList chords { chordOf({ -49, -48, 67, 68 }), chordOf({ -49, 68 }), chordOf({}), chordOf({ 0, 4, 7 }) };

    ASSERT_TRUE(
        ChordSetXml::write(*ChordSet::createXml(library.createUserChordSet(file, chords, {}, uuid)), file).wasOk());
    EXPECT_TRUE(ChordSet::isChordSetFile(file));
    EXPECT_TRUE(file.loadFileAsString().contains("<CHORDSET version=\"2\" uuid=\"" + uuid.toDashedString()
                                                 + "\">\r\n  <CHORD>\r\n    <NOTE MIDI=\"12\"/>\r\n"));
    EXPECT_FALSE(library.containsChordSet(uuid));

    library.loadFolder(ChordSets::FolderKind::User, userFolder());
    const auto set = library.findChordSet(uuid);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(ChordSets::getBrowseCategoryPath(*set, "/"), "User/Mine/Verse 1.2");
    EXPECT_THAT(pitchesOf(set->getChords(3)), ElementsAre(Pitches { 12, 127 }, Pitches { 60, 64, 67 }));

    // The loaded set already has this id, so the new set must get another. The name passed in also
    // takes the place of the one from the file.
    const auto second = library.createUserChordSet(file, chords, "Chorus", uuid);
    EXPECT_NE(second->uuid, uuid);
    EXPECT_EQ(ChordSet::createXml(second)->getStringAttribute("name"), "Chorus");
}

TEST(ChordSetXml, AcceptsOnlyPlainMidiPitches)
{
    const auto isValidPitch = [](const juce::String& text)
    { return isValid(R"(<CHORDSET version="2" uuid="x"><CHORD><NOTE MIDI=")" + text + R"("/></CHORD></CHORDSET>)"); };

    for (const auto* text : { " 60 ", "0", "127" })
        EXPECT_TRUE(isValidPitch(text)) << text;

    // The last text is 2 to the power of 32 plus 60, which would pass for 60 if the number were
    // allowed to wrap at 32 bits.
    for (const auto* text : { "060", "+60", "60.0", "128", "-1", "", "4294967356" })
        EXPECT_FALSE(isValidPitch(text)) << text;
}

TEST(ChordSetXml, AcceptsOnlyCompleteDocumentsOfACurrentVersion)
{
    EXPECT_TRUE(isValid(R"(<chordset version="3" uuid="x"><chord><note MIDI="60"/></chord></chordset>)"));

    for (const auto* text : { R"(<CHORDSET version="4" uuid="x"><CHORD><NOTE MIDI="60"/></CHORD></CHORDSET>)",
                              R"(<CHORDSET version="2" uuid=""><CHORD><NOTE MIDI="60"/></CHORD></CHORDSET>)",
                              R"(<Orvanta version="2" uuid="x"><CHORD><NOTE MIDI="60"/></CHORD></Orvanta>)",
                              R"(<CHORDSET version="2" uuid="x"><CHORD><NOTE MIDI="60"/></CHORD><CHORD/></CHORDSET>)",
                              R"(<CHORDSET version="2" uuid="x"/>)", "not XML" })
        EXPECT_FALSE(isValid(text)) << text;
}
} // namespace Orvanta::Core::Data
