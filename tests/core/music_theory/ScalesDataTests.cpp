/*
 * Checks the catalogue of scales: how it loads, is looked up, searched and used to carry pitches
 * from one scale to another. The table holds each scale type once per root, in blocks by root, and
 * other tests build on that order. Lookups hand out the same shared objects, so a scale found by
 * name, id or root and type is compared by pointer. A search takes a root, a type and free text,
 * which narrow the result together.
 */
#include "TheoryTesting.h"

namespace Orvanta::Core::MusicTheory
{
namespace
{
ScaleList search(const char* root, const char* type, const char* text)
{
    return ScalesData::getInstance()->searchScales(root, type, text);
}
} // namespace

TEST(Scales, AllLoadInOrder)
{
    const auto* table = ScalesData::getInstance();

    EXPECT_EQ(table->getScaleTypes().size(), 77u);
    EXPECT_EQ(table->getParentScales().size(), 15u);
    EXPECT_EQ(table->getScaleStyles().size(), 56u);
    ASSERT_EQ(table->getAllScales().size(), 924u);
    // 77 types on twelve roots give 924 scales, stored root by root: 77 skips the block of C, and
    // 5 is the sixth type within the block of C#.
    EXPECT_EQ(describe(table->getAllScales()[77 + 5]), "C#/Db Minor scale");
    EXPECT_EQ(table->getModesOfScale("major").at(6)->getName(), "Minor scale");
    // The key of a scale family is matched with its case.
    EXPECT_TRUE(table->getModesOfScale("MAJOR").empty());
}

TEST(Scales, EachIsFoundByItsNamesAndByTheTextOfItsId)
{
    const auto* table = ScalesData::getInstance();

    for (const auto& scale : table->getAllScales())
    {
        // Goes through the text form on purpose, so writing and parsing an id have to agree for
        // the whole catalogue.
        ASSERT_EQ(table->getScale(ScaleId(scale->getId().toString())), scale);
        ASSERT_EQ(table->getScale(*scale->getRoot(), *scale->getScaleType()), scale);

        for (const auto& name : { scale->getName(), scale->getFlatName(), scale->getSharpName() })
            ASSERT_EQ(table->getScale(name), scale) << name;
    }

    EXPECT_EQ(table->getScale(ScaleId()), nullptr);
    EXPECT_EQ(scaleNamed("C Natural Minor scale"), nullptr);
}

TEST(Scales, IdsKeepTheirStoredForm)
{
    const auto id = scaleNamed("C Major scale")->getId();

    EXPECT_EQ(id.toString(), "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451");
    // An id is the root's uuid, a comma and the type's uuid. It is written without dashes but read
    // with or without them.
    EXPECT_TRUE(ScaleId("ad72b5cb-571e-401b-a882-a686c8bdaec6,92345c1c-9f70-49c7-b65f-bd1f80e30451") == id);
    EXPECT_TRUE(ScaleId("ad72b5cb571e401ba882a686c8bdaec6") == ScaleId(id.root, juce::Uuid::null()));
    // One missing half is enough to make the id null, even though its root is set here.
    EXPECT_TRUE(ScaleId("ad72b5cb571e401ba882a686c8bdaec6").isNull());
    EXPECT_TRUE(ScaleId("") == ScaleId());
}

TEST(Scales, TypesDeriveTheirLabelsAndQuality)
{
    const struct
    {
        const char* scale;
        const char* label;
        const char* numerals;
        bool isMinor;
    } cases[] {
        { "C Major scale", "Major  1st", "I II III IV V VI VII", false },
        { "C Dorian mode", "Major  2nd", "I II III IV V VI VII", true },
        { "C Persian mode 3", "Persian scale  3rd", "I II III IV V VI VII", false },
        { "C Minor Blues Hexatonic Scale", "Major blues hexatonic  6th", "I III IV V V VII", true },
        { "C Yo Scale", "Ryo  4th", "I II IV V VI", false },
    };

    // The label is the parent scale's name, two spaces and the mode's place in it. Numerals follow
    // the notes, so the blues scale with two fifths shows V twice, and Yo, which has no third,
    // shows no III and does not count as minor.
    for (const auto& [scale, label, numerals, isMinor] : cases)
    {
        const auto type = scaleNamed(scale)->getScaleType();
        EXPECT_EQ(type->getModeLabel(), label);
        EXPECT_EQ(type->getRomanNumerals().joinIntoString(" "), numerals);
        EXPECT_EQ(type->isMinor(), isMinor) << scale;
    }

    EXPECT_EQ(scaleNamed("C Lydian Augmented #2 scale")->getScaleType()->getModDisplayName(), "lydian\naugmented #2");
    // The quotation marks lie outside ASCII, so the expected text is a wide literal; juce::String
    // takes plain char literals as ASCII.
    EXPECT_EQ(scaleNamed("C Egyptian Pentatonic scale")->getScaleType()->getAltNames()[1],
              juce::String(L"\u2018Dorian\u2019 Pentatonic"));
}

TEST(ScaleSearch, FiltersByRootTypeNameAndStyle)
{
    // Four matching types on twelve roots, with upper and lower case treated alike.
    EXPECT_EQ(search("", "", "dorian").size(), 48u);
    EXPECT_EQ(describe(search("Gb", "Lydian mode", "")), "F#/Gb Lydian mode");
    // The space between root and name may be left out: "ebmajor s" still finds Eb Major.
    EXPECT_EQ(describe(search("", "", "ebmajor s")), "D#/Eb Major scale");
    EXPECT_EQ(describe(search("A", "", "film")), "A Dorian b2 scale");
    EXPECT_EQ(describe(search("A", "Kumoi Scale", "a pent")), "A Kumoi Scale");
    EXPECT_TRUE(search("", "", "kumoi").empty());
    // An unknown root matches nothing; it does not switch the root filter off.
    EXPECT_TRUE(search("H", "", "").empty());
}

TEST(ScaleSearch, PutsTheLikeliestScalesFirst)
{
    EXPECT_EQ(describe(search("D", "", ""), 3), "D Major scale, D Minor scale, D Dorian mode");
    EXPECT_EQ(describe(search("", "", "C"), 3), "C Major scale, C Minor scale, C Dorian mode");
    // The letter also occurs in flat names such as Db, yet scales rooted on B come first.
    EXPECT_EQ(describe(search("", "", "b"), 3), "B Minor scale, B Major scale, B Harmonic Minor scale");
}

TEST(ScaleConversion, CarriesPitchesDegreeByDegree)
{
    using enum ScalesData::RootShift;

    const struct
    {
        Pitches pitches;
        const char* from;
        const char* to;
        ScalesData::RootShift shift;
        Pitches result;
    } cases[] {
        { { 67, 64, 60 }, "C Major scale", "C Minor scale", withinOctave, { 60, 63, 67 } },
        { { 60, 64, 67 }, "C Major scale", "A Major scale", withinOctave, { 69, 73, 76 } },
        { { 60, 64, 67 }, "C Major scale", "A Major scale", nearest, { 57, 61, 64 } },
        { { 69, 72, 76 }, "A Minor scale", "C Major scale", nearest, { 72, 76, 79 } },
        { { 60, 63, 64 }, "C Major scale", "C Minor scale", nearest, { 60, 63 } },
        { { 60, 65, 71 }, "C Major scale", "C Major Pentatonic scale", nearest, { 60 } },
        { { 60, 64 }, "C Major scale", "no such scale", nearest, { 60, 64 } },
    };

    std::vector<int> converted;

    // A pitch keeps its degree and takes the target's note for it: E, the third of C Major,
    // becomes Eb in C Minor. From C to A, withinOctave moves 60 up nine to 69 and nearest moves it
    // down three to 57. Pitches outside the source scale, or on a degree the target lacks, drop
    // out, so 60, 65, 71 leaves 60 for the pentatonic. Results come back sorted, and an unknown
    // target leaves the pitches as they were.
    for (const auto& [pitches, from, to, shift, result] : cases)
    {
        EXPECT_EQ(ScalesData::convertPitchesToScale(pitches, scaleNamed(from), scaleNamed(to), shift), result) << to;

        // And into room of the caller's, as often as there is room.
        converted.assign(8, -1);
        ScalesData::convertPitchesToScale(pitches, scaleNamed(from), scaleNamed(to), shift, converted);
        // Compares size as well as content, so the conversion must also remove the -1 fillers it
        // did not need.
        EXPECT_EQ(converted, result) << to;
    }
}
} // namespace Orvanta::Core::MusicTheory
