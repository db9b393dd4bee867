/*
 * Checks the guitar chord shapes that GuitarChordPositions offers for a root and a chord type, and
 * the lookup of tunings. One part goes through the built-in shapes and compares them with music
 * theory and with the JSON resource they come from. The other builds small stores from JSON text:
 * shape makes one shape, majorEntry wraps shapes under the major type, and storeOf parses the
 * entries. majorFrets then reads the frets back in the store's order, so these tests pin the order
 * as well.
 */
#include "core/AppConstants.h"
#include "core/data/guitar/GuitarChordPositions.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/NotesData.h"

#include <GuitarResources.h>
#include <gmock/gmock.h>

#include <set>

namespace Orvanta::Core::Data
{
using namespace MusicTheory;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using Frets = std::vector<int>;

juce::Uuid noteUuid(const char* name)
{
    return NotesData::getInstance()->getNote(juce::String(name))->getUuid();
}

juce::Uuid majorUuid()
{
    return ChordTypeData::getInstance()->getChordType("maj")->getUuid();
}

std::vector<Frets> majorFrets(const GuitarChordPositions& store, const char* root)
{
    std::vector<Frets> frets;

    for (const auto& position : store.getPositions(noteUuid(root), majorUuid()))
        frets.push_back(position->frets);

    return frets;
}

/** A shape as JSON; a later property replaces an earlier one. */
juce::String shape(const juce::String& frets, const juce::String& properties)
{
    // Six entries of -1, one for each string, give a shape neutral values that the given
    // properties can replace.
    const juce::String none = "[-1,-1,-1,-1,-1,-1]";
    return R"({"frets":[)" + frets + R"(],"fingers":)" + none + R"(,"openFingers":)" + none + R"(,"barres":)" + none
           + R"(,"position_uuid":")" + juce::Uuid().toDashedString() + "\"," + properties + "}";
}

juce::String majorEntry(const juce::StringArray& shapes)
{
    return R"({"suffix_uuid":")" + majorUuid().toDashedString() + R"(","positions":[)" + shapes.joinIntoString(",")
           + "]}";
}

GuitarChordPositions storeOf(const juce::StringArray& entries)
{
    const auto json = "[" + entries.joinIntoString(",") + "]";
    // The stream reads the bytes of json without copying them, so json has to stay alive until the
    // store is built.
    juce::MemoryInputStream stream(json.toRawUTF8(), json.getNumBytesAsUTF8(), false);
    return GuitarChordPositions(stream);
}

// Compares pitch classes, so octaves do not matter. For E major the frets 0,2,2,1,0,0 give the
// pitches 40,47,52,56,59,64, which reduce to 4,11,4,8,11,4, and these lie within the chord's tones
// 4, 8 and 11.
void expectSoundsChord(const ChordPositionData& position, int root, const ChordType& type)
{
    constexpr std::array openStrings { 40, 45, 50, 55, 59, 64 };
    std::set<int> tones;

    for (const auto interval : type.getIntervals())
        tones.insert((root + interval) % 12);

    // tonicString counts from 1, while the arrays count from 0.
    const auto tonic = static_cast<size_t>(position.tonicString - 1);
    EXPECT_EQ((openStrings[tonic] + position.frets[tonic]) % 12, root);

    for (size_t string = 0; string < openStrings.size(); ++string)
    {
        const auto fret = position.frets[string];
        EXPECT_TRUE(fret < 0 || tones.contains((openStrings[string] + fret) % 12)) << "string " << string;
        // Muted and open strings are exempt. A fretted note has to lie within four frets from
        // startFret, so a start of 2 admits frets 2 to 5.
        EXPECT_TRUE(fret <= 0 || (fret >= position.startFret && fret < position.startFret + 4)) << "off the chart";
    }
}
} // namespace

TEST(GuitarChordPositions, EveryBuiltInShapeLoadsAndSoundsItsChordOnEveryRoot)
{
    std::set<juce::Uuid> typesWithShapes, loadedShapes;
    size_t numChordsWithShapes = 0;

    for (const auto& type : ChordTypeData::getInstance()->getChordTypes())
    {
        for (const auto& root : NotesData::getInstance()->getNotes())
        {
            SCOPED_TRACE(root->getName() + " " + type->getName());
            const auto positions = GuitarChordPositions::getBuiltIn().getPositions(root->getUuid(), type->getUuid());
            numChordsWithShapes += positions.empty() ? 0 : 1;

            for (const auto& position : positions)
            {
                expectSoundsChord(*position, root->getPitch(), *type);
                typesWithShapes.insert(type->getUuid());
                // A shape moved to several roots counts once here, because the set is keyed by the
                // shape's uuid. That makes the size comparable with the number of shapes written
                // in the JSON, and a shape that was dropped on loading would show as a difference.
                loadedShapes.insert(position->positionUuid);
            }
        }
    }

    const auto written = juce::JSON::parse(Resources::Guitar::chord_positions_json);
    size_t numWrittenShapes = 0;

    for (const auto& entry : *written.getArray())
        numWrittenShapes += static_cast<size_t>(entry["positions"].size());

    EXPECT_EQ(typesWithShapes.size(), 63u);
    EXPECT_EQ(numChordsWithShapes, 12 * typesWithShapes.size());
    EXPECT_EQ(loadedShapes.size(), numWrittenShapes);
}

TEST(GuitarChordPositions, OffersTheOpenAndTheBarredFormOfAShape)
{
    const auto& store = GuitarChordPositions::getBuiltIn();
    // This is the open E shape 0,2,2,1,0,0 moved up three frets.
    EXPECT_THAT(majorFrets(store, "G"), Contains(Frets { 3, 5, 5, 4, 3, 3 }));

    const auto e = store.getPositions(noteUuid("E"), majorUuid()).front();
    EXPECT_THAT(e->frets, ElementsAre(0, 2, 2, 1, 0, 0));
    EXPECT_THAT(e->openFingers, ElementsAre(-1, 2, 3, 1, -1, -1));

    // One fret above open E, the first finger has to bar the strings that were open, so the other
    // fingers shift: 2,3,1 becomes 3,4,2.
    const auto f = store.getPositions(noteUuid("F"), majorUuid()).front();
    EXPECT_THAT(f->fingers, ElementsAre(1, 3, 4, 2, 1, 1));
    EXPECT_THAT(f->barres, ElementsAre(1, 1, 1, 1, 1, 1));
}

TEST(GuitarChordPositions, MovesShapesUpToTheEleventhFretAndOrdersThemAlongTheNeck)
{
    const auto store = storeOf({ majorEntry({ shape("0,2,2,1,0,0", R"("tonicString":1,"transposable":true)"),
                                              shape("-1,0,2,2,2,0", R"("tonicString":2,"transposable":true)"),
                                              shape("-1,3,2,0,1,0", R"("tonicString":2,"transposable":false)") }),
                                 majorEntry({ shape("3,2,0,0,0,3", R"("tonicString":1)") }) });

    // The fixed shape comes first, then the A shape moved up 3 frets and the E shape moved up 8.
    // Shapes from both entries for the same type would be offered together, but the one in the
    // second entry has no transposable property and is left out, as the result for G shows.
    EXPECT_THAT(majorFrets(store, "C"),
                ElementsAre(Frets { -1, 3, 2, 0, 1, 0 }, Frets { -1, 3, 5, 5, 5, 3 }, Frets { 8, 10, 10, 9, 8, 8 }));
    // The E shape would have to move up 11 frets and reach fret 13, so D# gets the A shape alone.
    // For G it is the A shape that drops out, since it would reach fret 12.
    EXPECT_THAT(majorFrets(store, "D#"), ElementsAre(Frets { -1, 6, 8, 8, 8, 6 }));
    ASSERT_THAT(majorFrets(store, "G"), ElementsAre(Frets { 3, 5, 5, 4, 3, 3 }));
    // The lowest fret used is 3, yet the chart starts one fret below it.
    EXPECT_EQ(store.getPositions(noteUuid("G"), majorUuid()).front()->startFret, 2);
    EXPECT_THAT(store.getPositions(noteUuid("G"), juce::Uuid()), IsEmpty());
}

TEST(GuitarChordPositions, LeavesOutUnusableShapes)
{
    const auto broken = [](const juce::String& fault)
    { return shape("0,2,2,1,0,0", R"("tonicString":1,"transposable":true,)" + fault); };

    // Each fault comes last in the JSON and so overrides the usable value before it. The cases
    // cover numbers out of range, wrong types, a muted tonic string, a list that is too short, and
    // a finger set on a muted string.
    for (const auto* fault :
         { R"("tonicString":7)", R"("tonicString":0)", R"("tonicString":"1")", R"("transposable":1)",
           R"("position_uuid":"")", R"("frets":[-1,2,2,1,0,0])", R"("frets":[0,2,2,1,0])", R"("frets":[0,2,2.5,1,0,0])",
           R"("frets":[0,25,2,1,0,0])", R"("fingers":[-1,5,3,1,-1,-1])",
           R"("frets":[0,-1,2,1,0,0],"fingers":[-1,2,3,1,-1,-1])", R"("barres":null)" })
        EXPECT_THAT(majorFrets(storeOf({ majorEntry({ broken(fault) }) }), "E"), IsEmpty()) << fault;

    // This is the control case: with a harmless extra property the same shape loads, so the empty
    // results above come from the faults. The entry 3, which is no object, is passed over without
    // losing the next one.
    EXPECT_EQ(majorFrets(storeOf({ "3", majorEntry({ broken(R"("other":0)") }) }), "E").size(), 1u);
}

TEST(InstrumentData, FindsTuningsByUuidAndId)
{
    EXPECT_EQ(InstrumentData::getTuningId(AppConstants::defaultTuningUuid), 10);
    EXPECT_THAT(InstrumentData::getTuning(10).openStringPitches, ElementsAre(40, 45, 50, 55, 59, 64));
    // This tuning still has six entries, with -1 in the first two places.
    EXPECT_THAT(InstrumentData::getTuning(110000).openStringPitches, ElementsAre(-1, -1, 67, 60, 64, 69));

    // An unknown uuid gives the id 0, and an unknown id gives a tuning without pitches.
    EXPECT_EQ(InstrumentData::getTuningId(juce::Uuid()), 0);
    EXPECT_THAT(InstrumentData::getTuning(11).openStringPitches, IsEmpty());
    EXPECT_EQ(InstrumentData::getTunings().size(), 34u);
}
} // namespace Orvanta::Core::Data
