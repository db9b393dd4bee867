/*
 * Checks how a Chord gets its pitches and its name from a voicing, a scale, an inversion and a
 * transposition. The helpers build chords from a voicing whose tag selects its source, and that
 * source decides whether the numbers are plain offsets from C, offsets that follow the voicing's
 * transpose, or degrees to be realised in a scale. The naming tests start from played pitches
 * instead and compare the spelling of root and bass.
 */
#include "TheoryTesting.h"

namespace Orvanta::Core::MusicTheory
{
namespace
{
// The tag matters as much as the pitches: the same 0,4,7 gives different notes under "song" with a
// transpose, under "bright" with a scale and under "voicing".
VoicingPtr makeVoicing(Pitches pitches, const char* tag, int transpose = 0)
{
    return std::make_shared<Voicing>(std::move(pitches), Voicing::sourceFromTag(tag), 0, transpose);
}

ChordPtr chordOfVoicing(Pitches pitches, const char* tag, int transpose = 0)
{
    return std::make_shared<Chord>(makeVoicing(std::move(pitches), tag, transpose));
}

ChordPtr chordInScale(const char* scale, Pitches pitches, const char* tag)
{
    return std::make_shared<Chord>(scaleNamed(scale), makeVoicing(std::move(pitches), tag), 3, 0);
}
} // namespace

TEST(Chord, InversionsRotateTheVoicesThroughTheOctaves)
{
    // One step up lifts the lowest voice above the highest: 60,64,67 becomes 64,67,72. In the wide
    // voicing 60,67,72,76 the 60 has to rise two octaves, to 84, to get above 76. Three steps down
    // lower both the triad and the wide voicing by one octave.
    const struct
    {
        Pitches voicing;
        int inversion;
        Pitches pitches;
    } cases[] {
        { { 0, 4, 7 }, 1, { 64, 67, 72 } },           { { 0, 4, 7 }, 2, { 67, 72, 76 } },
        { { 0, 4, 7 }, 3, { 72, 76, 79 } },           { { 0, 4, 7 }, -1, { 55, 60, 64 } },
        { { 0, 4, 7 }, -3, { 48, 52, 55 } },          { { 0, 7, 12, 16 }, 1, { 67, 72, 76, 84 } },
        { { 0, 7, 12, 16 }, -3, { 48, 55, 60, 64 } }, { {}, 2, {} },
    };

    for (const auto& [voicing, inversion, pitches] : cases)
    {
        const auto chord = chordOfVoicing(voicing, "detection");
        chord->setInversion(inversion);
        EXPECT_EQ(chord->getMidiPitches(), pitches) << inversion;
    }
}

TEST(Chord, OnlyChordSetVoicingsFollowTheirTranspose)
{
    for (const auto* tag : { "song", "artist", "user", "community" })
    {
        // The transpose is reduced to less than an octave, so 14 moves the chord by 2. Its sign
        // survives, as -2 below moves it down.
        const auto chord = chordOfVoicing({ 0, 4, 7 }, tag, 14);
        EXPECT_EQ(chord->getMidiPitches(), (Pitches { 62, 66, 69 })) << tag;
        EXPECT_EQ(describe(chord), "D maj") << tag;
    }

    EXPECT_EQ(chordOfVoicing({ 0, 4, 7 }, "song", -2)->getMidiPitches(), (Pitches { 58, 62, 65 }));
    EXPECT_EQ(chordOfVoicing({ 0, 4, 7 }, "voicing", 14)->getMidiPitches(), (Pitches { 60, 64, 67 }));
}

TEST(Chord, AVoicingIsNamedFromItsFirstNoteOrGetsAPlaceholder)
{
    // The first note decides between readings of the same notes: 9,0,4,7 is A min7, but 0,9,4,7 is
    // C 6. It need not be the root, since 7,12,16 is still C major.
    const struct
    {
        Pitches voicing;
        const char* chord;
    } cases[] {
        { { 9, 0, 4, 7 }, "A min7" }, { { 0, 9, 4, 7 }, "C 6" },     { { 7, 12, 16 }, "C maj" },
        { { 2, 14 }, "D unison" },    { { 0, 13 }, "C min second" }, { { 0, 1, 2 }, "C ?" },
    };

    for (const auto& [voicing, chord] : cases)
        EXPECT_EQ(describe(chordOfVoicing(voicing, "song")), chord);

    EXPECT_TRUE(chordOfVoicing({}, "song")->isRest());
}

TEST(Chord, ANewVoicingKeepsTheRootAndTheType)
{
    const auto chord = chordNamed("D min");
    // The new offsets count from C rather than from the chord's root and come back in ascending
    // order, so a D minor chord now sounds C and G under its old name.
    chord->setVoicing(makeVoicing({ 7, 0 }, "named"));

    EXPECT_EQ(chord->getMidiPitches(), (Pitches { 60, 67 }));
    EXPECT_EQ(describe(chord), "D min");
}

TEST(Chord, TransposingMovesEveryPitchOnceAndLeavesTheOriginal)
{
    // The same B major is built from a name, from played pitches and from a voicing, as the
    // transposition has to reach the pitches, the name and the notes in each form.
    for (const auto& original :
         { chordNamed("B maj"), identified({ 71, 75, 78 }), chordOfVoicing({ 11, 15, 18 }, "song") })
    {
        const auto moved = original->createTransposed(2);
        EXPECT_EQ(moved->getMidiPitches(), (Pitches { 73, 77, 80 }));
        EXPECT_EQ(describe(moved), "C# maj");
        EXPECT_EQ(describe(moved->getVoicedNotes()), "C#, F, G#");

        // The offset counts from the original position and replaces the earlier 2: 71 - 12 gives
        // 59, where adding to the moved chord would give 61.
        moved->transposeTo(-12);
        EXPECT_EQ(moved->getMidiPitches(), (Pitches { 59, 63, 66 }));
        // Building a new chord from the original's voicing shows that the voicing itself was not
        // altered by the moves.
        EXPECT_EQ(Chord(original->getVoicing()).getMidiPitches(), (Pitches { 71, 75, 78 }));
    }

    EXPECT_TRUE(identified({})->createTransposed(3)->isRest());
    EXPECT_TRUE(chordOfVoicing({}, "song")->createTransposed(3)->isRest());
}

TEST(Chord, ADegreePatternIsRealisedInTheScale)
{
    // Semitone offsets pick scale degrees, so both 3 and 4 mean the third: in D major 3 gives F#,
    // in A minor 4 gives C. Notes are placed within the octave from C, which puts C and E at 60
    // and 64, below A at 69. The offset -1 is the seventh an octave lower, 58 in C minor. Degrees
    // that a pentatonic scale lacks are dropped.
    const struct
    {
        const char* scale;
        Pitches pattern;
        const char* tag;
        Pitches pitches;
        const char* chord;
    } cases[] {
        { "A Minor scale", { 0, 4, 7 }, "bright", { 60, 64, 69 }, "A min" },
        { "D Major scale", { 0, 3, 7 }, "", { 62, 66, 69 }, "D maj" },
        { "C Minor scale", { -12, -1, 4, 14 }, "dark", { 48, 58, 63, 74 }, "C min9" },
        { "C Major Pentatonic scale", { 0, 5, 7, 11 }, "bright", { 60, 67 }, "C 5" },
        { "C Major scale", { 2, 14 }, "neutral", { 62, 74 }, "D ?" },
        { "A Minor scale", { 0, 4, 7 }, "voicing", { 60, 64, 67 }, "C maj" },
    };

    for (const auto& [scale, pattern, tag, pitches, name] : cases)
    {
        const auto chord = chordInScale(scale, pattern, tag);
        EXPECT_EQ(chord->getMidiPitches(), pitches);
        EXPECT_EQ(describe(chord), name);
    }

    // A rest results when the scale has none of the degrees or when the scale is unknown.
    EXPECT_TRUE(chordInScale("C Major Pentatonic scale", { 5, 11 }, "bright")->isRest());
    EXPECT_TRUE(chordInScale("no such scale", { 0, 4, 7 }, "bright")->isRest());
}

TEST(ChordNaming, SpellsTheRootToSuitTheScale)
{
    // The same pitches are spelled A# without a scale and in B major, but Bb in C major. A unison
    // shows both spellings whatever the scale.
    const struct
    {
        Pitches pitches;
        const char* scale;
        const char* name;
    } cases[] {
        { { 70, 74, 77 }, "", "A#maj" },
        { { 70, 74, 77 }, "C Major scale", "Bbmaj" },
        { { 70, 74, 77 }, "B Major scale", "A#maj" },
        { { 66, 69, 73 }, "C Major scale", "F#m" },
        { { 63, 66, 70 }, "C Major scale", "D#m" },
        { { 66, 70, 73 }, "F Major scale", "Gbmaj" },
        { { 71, 75, 78 }, "Gb Major scale", "Cbmaj" },
        { { 60, 63, 67, 71 }, "", "Cm maj7" },
        { { 61 }, "F Major scale", "C#/Db Unison" },
        { {}, "C Major scale", "Rest" },
    };

    for (const auto& [pitches, scale, name] : cases)
        EXPECT_EQ(identified(pitches)->getName(scaleNamed(scale)), name);
}

TEST(ChordNaming, SpellsTheBassByItsDegree)
{
    // The bass takes its letter from its degree above the root, so the third of C# is E# and not
    // F. Where that would need a double sharp, as on A#, the plain D is written. A fifth chord
    // with its fifth in the bass gets no slash.
    const struct
    {
        Pitches pitches;
        const char* scale;
        const char* name;
    } cases[] {
        { { 64, 67, 72 }, "", "Cmaj/E" },
        { { 63, 67, 72 }, "", "Cm/Eb" },
        { { 65, 68, 73 }, "", "C#maj/E#" },
        { { 62, 65, 70 }, "", "A#maj/D" },
        { { 62, 65, 70 }, "D# Phrygian mode", "A#maj/D" },
        { { 60, 64, 67 }, "", "Cmaj" },
        { { 60, 65 }, "", "F5" },
    };

    for (const auto& [pitches, scale, name] : cases)
        EXPECT_EQ(identified(pitches)->getName(scaleNamed(scale), SlashBass::shown), name);

    EXPECT_EQ(identified({ 64, 67, 72 })->getName(), "Cmaj");
}
} // namespace Orvanta::Core::MusicTheory
