/*
 * Checks what a single scale can tell about itself: spelling, degrees, diatonic chords,
 * neighbouring modes and the mapping of keys and foreign notes onto its own. Scales and notes come
 * from the shared tables, so results can be compared by pointer. Integer arguments differ in
 * meaning between methods, some taking a pitch class from 0 to 11, others a MIDI pitch or an
 * octave.
 */
#include "TheoryTesting.h"

#include <juce_graphics/juce_graphics.h>

namespace Orvanta::Core::MusicTheory
{
TEST(Scale, IsSpelledWithTheFewestAccidentals)
{
    const struct
    {
        const char* scale;
        const char* notes;
    } cases[] {
        { "C Minor scale", "C, D, Eb, F, G, Ab, Bb" },
        { "C# Major scale", "Db, Eb, F, Gb, Ab, Bb, C" },
        { "Db Minor scale", "C#, D#, E, F#, G#, A, B" },
        { "F# Major scale", "Gb, Ab, Bb, Cb, Db, Eb, F" },
        { "C Major Blues Hexatonic Scale", "C, D, Eb, E, G, A" },
        { "C Locrian Diminished scale", "C, Db, Eb, F, Gb, Ab, Bbb" },
    };

    // The root's name in the lookup does not fix the spelling. C# Major would need seven sharps
    // but Db five flats, so flats win; for F# Major both ways need six, and the tie goes to flats.
    for (const auto& [scale, notes] : cases)
        EXPECT_EQ(scaleNamed(scale)->getSpelledNoteNamesText(), notes);

    EXPECT_EQ(scaleNamed("F Major scale")->spellNote(noteNamed("A#")), "Bb");
    EXPECT_EQ(scaleNamed("F Major scale")->spellNote(noteNamed("Eb")), "D#");
    // The 3 is a pitch class, D#/Eb, which F Major lacks; as a degree index it would have named
    // Bb.
    EXPECT_EQ(scaleNamed("F Major scale")->getSpelledNoteName(3), "");
}

TEST(Scale, KnowsItsDegrees)
{
    const auto minor = scaleNamed("A Minor scale");

    // The argument is a pitch class, not a degree: 0 is C, the minor third above A. Pitch class 1,
    // C#, is not in the scale and has no numeral.
    EXPECT_EQ(minor->getDegreeFormula(0), "b3");
    EXPECT_EQ(minor->getRomanNumeral(0), "III");
    EXPECT_EQ(minor->getRomanNumeral(1), "");
    EXPECT_EQ(minor->getMidiPitches(3), (Pitches { 69, 71, 72, 74, 76, 77, 79, 81 }));
    EXPECT_EQ(minor->getTritoneNote(), noteNamed("Eb"));
    // Octaves of a note count separately, so 60 and 72 make two. The -1 is not wrapped round to B,
    // which the scale does contain.
    EXPECT_EQ(minor->countPitchesInScale({ 60, 61, 72, -1 }), 2);
    // 12 is not folded to C: the method wants a pitch class below 12.
    EXPECT_FALSE(minor->containsPitch(12));
    EXPECT_TRUE(minor->containsChord(chordNamed("G 7")));
    EXPECT_FALSE(minor->containsChord(chordNamed("E 7")));
    EXPECT_FALSE(minor->containsChord(identified({})));

    const auto blues = scaleNamed("C Major Blues Hexatonic Scale");
    // The scale holds both Eb and E as thirds, and the numeral finds the E.
    EXPECT_EQ(blues->getNoteForRomanNumeral("III"), noteNamed("E"));
    EXPECT_FALSE(blues->hasRomanNumeral("IV"));
}

TEST(Scale, DiatonicChordsRiseFromTheRoot)
{
    const auto minor = scaleNamed("A Minor scale");
    const auto triads = minor->getTriads(3);

    ASSERT_EQ(describe(triads), "A min, B dim, C maj, D min, E min, F maj, G maj");
    EXPECT_EQ(triads[0]->getMidiPitches(), (Pitches { 69, 72, 76 }));
    // C lies above the root A at 69, so its triad starts at 72 and not at 60.
    EXPECT_EQ(triads[2]->getMidiPitches(), (Pitches { 72, 76, 79 }));
    // In this octave A is 57 and D is 50, below the scale's root. Raising lifts the D chord by
    // twelve to 62, while keep leaves it at 50.
    EXPECT_EQ(minor->getChords(4, Scale::LowRoots::raise, 2).at(3)->getMidiPitches(), (Pitches { 62, 65, 69, 72 }));
    EXPECT_EQ(minor->getChords(4, Scale::LowRoots::keep, 2).at(3)->getMidiPitches(), (Pitches { 50, 53, 57, 60 }));
    EXPECT_TRUE(minor->isDiatonicChordMinor(noteNamed("D")));
    EXPECT_FALSE(minor->isDiatonicChordMinor(noteNamed("F")));
    EXPECT_EQ(minor->getDiatonicChord(noteNamed("F#"), 3, 3), nullptr);
    // A missing third is not bridged: D lacks F, and E and G lack B, so just C and A carry a
    // triad.
    EXPECT_EQ(describe(scaleNamed("C Major Pentatonic scale")->getTriads(3)), "C maj, A min");
}

TEST(Scale, EveryDiatonicChordSoundsExactlyItsStackedThirds)
{
    for (const auto& scale : ScalesData::getInstance()->getAllScales())
    {
        for (const auto& note : scale->getNotes())
        {
            for (const auto count : { 3, 4, 7 })
            {
                const auto stacked = scale->stackThirds(note, count, 2).pitches;
                const auto chord = scale->getDiatonicChord(note, count, 2);

                // The stack comes out shorter than asked when the scale lacks a third, and exactly
                // then there must be no chord. The assertions end the test at the first mismatch
                // instead of repeating it for hundreds of scales.
                ASSERT_EQ(chord != nullptr, std::ssize(stacked) == count) << describe(scale);
                ASSERT_TRUE(chord == nullptr || chord->getMidiPitches() == stacked) << describe(scale);
            }
        }
    }
}

TEST(Scale, ListsTheCatalogueChordsInsideIt)
{
    const auto scale = scaleNamed("C Major Pentatonic scale");

    EXPECT_EQ(describe(scale->getChordsForRoot(noteNamed("A"))),
              "A min, A sus4, A min7, A min7 11, A 7(sus4), A min add 11, A 5, A 7(no3), A min(no5)");
    EXPECT_TRUE(scale->getChordsForRoot(noteNamed("F")).empty());
}

TEST(Scale, TheNextModeCyclesThroughTheFamily)
{
    const struct
    {
        const char* scale;
        const char* next;
    } cases[] {
        { "C Mixolydian mode", "C Minor scale" },
        { "Eb Locrian mode", "D#/Eb Major scale" },
        { "C Whole Tone", "C Whole Tone" },
        { "C Minyo Scale", "C Ryo Scale" },
        { "C Ryo Scale", "none" },
    };

    // The root stays while the mode moves on: Mixolydian, the fifth, leads to Minor, the sixth,
    // and Locrian, the seventh, wraps round to Major. Whole Tone leads to itself, and a null
    // result prints as "none".
    for (const auto& [scale, next] : cases)
        EXPECT_EQ(describe(scaleNamed(scale)->getNextModeScale()), next);
}

TEST(Scale, StepsOutsideNotesOntoItsOwn)
{
    const struct
    {
        const char* scale;
        Pitches steps;
    } cases[] {
        { "C Major scale", { 0, -1, 0, 1, 0, 0, -1, 0, -1, 0, 1, 0 } },
        { "E Major scale", { 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, -1, 0 } },
        { "C Hirajoshi Scale", { 0, -1, 2, 1, 0, 1, 0, 0, -1, 2, 1, 0 } },
    };

    // The table is indexed by pitch class. In the Hirajoshi row, pitch class 2 lies two semitones
    // from both C and E, and its step of 2 takes it up to E.
    for (const auto& [scale, steps] : cases)
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
            EXPECT_EQ(scaleNamed(scale)->getStepIntoScale(pitchClass), steps[pitchClassIndex(pitchClass)])
                << scale << ' ' << pitchClass;
}

TEST(Scale, MapsTheWhiteKeysToItsDegrees)
{
    const struct
    {
        const char* scale;
        int key;
        int pitch;
    } cases[] {
        { "D Major scale", 60, 62 },
        { "D Major scale", 71, 73 },
        { "D Major scale", 61, -1 },
        { "D Major scale", 0, -1 },
        { "D Major scale", 127, -1 },
        { "C Major Pentatonic scale", 65, -1 },
        { "C Major Blues Hexatonic Scale", 65, 64 },
        { "C Major Blues Hexatonic Scale", 71, -1 },
    };

    // White keys count as degrees from C: key 71 is the seventh, so D Major gives C# at 73. Key
    // 127 is a fifth degree whose A would be 129, beyond MIDI, hence -1. The six-note blues scale
    // answers key 65, the fourth, with its fourth note E at 64, and has nothing for the seventh.
    for (const auto& [scale, key, pitch] : cases)
        EXPECT_EQ(scaleNamed(scale)->getPitchOfWhiteKey(key), pitch) << scale << ' ' << key;
}

TEST(Scale, LabelsAChordWithItsNumeralAndQuality)
{
    const juce::Font large(20.0f), small(9.0f);
    const auto label = [&](const char* chord)
    { return scaleNamed("C Major scale")->createRomanNumeralLabel(chordNamed(chord), large, small); };

    EXPECT_EQ(label("G maj").getText(), "V ");
    EXPECT_EQ(label("B dim").getText(), "vii o");
    // A root outside the scale leaves the numeral empty but keeps the space and the quality.
    EXPECT_EQ(label("F# 7").getText(), " 7");
    EXPECT_EQ(label("no chord").getText(), "");

    const auto seventh = label("D min7");
    ASSERT_EQ(seventh.getText(), "ii 7");
    // Each font run is one attribute: the numeral comes first in the large font and the quality
    // last in the small one.
    ASSERT_EQ(seventh.getNumAttributes(), 3);
    EXPECT_TRUE(seventh.getAttribute(0).font == large && seventh.getAttribute(2).font == small);
}
} // namespace Orvanta::Core::MusicTheory
