/*
 * Checks bass follow, divisi, arpeggio and strum against exact keys, starts, lengths and
 * velocities. Each motion is created by the project from its type, given its settings and applied
 * to notes built by ChordNotes, and the result is sorted before it is compared. Two tests bypass
 * this path and call the arpeggio's step orders and the strumming function directly. Several cases
 * use settings far out of range, which must still give a defined result.
 */
#include "ChordNotes.h"
#include "core/sequencer/transforms/motions/ArpeggioPatterns.h"
#include "core/sequencer/transforms/motions/Divisi.h"
#include "core/sequencer/transforms/motions/Strum.h"

#include <gmock/gmock.h>

namespace Orvanta::Core::Sequencer
{
using namespace Testing;
using testing::ElementsAre;

namespace
{
const Keys cSeventh { 60, 64, 67, 70 };

/** The motions that need no pattern library, each as its type name creates it. */
class ChordMotions : public testing::Test
{
protected:
    std::shared_ptr<Transform> make(TransformType type, const Settings& settings)
    {
        // The project hands out a weak pointer, and the locked one is used without a check, so the
        // type must be one that the project can create.
        auto motion = document.project.getTransform(document.project.createTransform(type, true, {})).lock();
        configure(*motion, settings);
        return motion;
    }

    // Taking the chords by value lets a test play the same ones repeatedly with other settings,
    // though apply changes the notes in place. The links stay valid, since the copy shares
    // ownership of the chords.
    PlayedNotes play(TransformType type, ChordNotes chords, const Settings& settings = {})
    {
        make(type, settings)->apply(chords.notes);
        return toPlayedNotes(chords.notes);
    }

    TestDocument document;
};

void expectStarts(const PlayedNotes& notes, const std::vector<double>& expected)
{
    std::vector<double> starts;
    std::ranges::transform(notes, std::back_inserter(starts), &PlayedNote::start);
    // Pointwise also fails if the counts differ. The tolerance allows for expected values that are
    // rounded to two decimals.
    EXPECT_THAT(starts, testing::Pointwise(testing::DoubleNear(0.01), expected));
}

std::vector<int> velocitiesOf(const PlayedNotes& notes)
{
    std::vector<int> velocities;
    std::ranges::transform(notes, std::back_inserter(velocities), &PlayedNote::velocity);
    return velocities;
}
} // namespace

TEST_F(ChordMotions, BassFollowKeepsTheLowestNotesAndIgnoresTheTimingParameters)
{
    // Half of the first bar remains, 1920 ticks, where a timing length of 2 would have changed it.
    // The second chord has an open end, which is kept as it is and not halved.
    EXPECT_EQ(play(TransformType::bassFollow, ChordNotes().add({ 64, 48, 67 }).add(gMajor, bar, openEndedLength),
                   { { "bassFollowLength", 0.5f }, { "timingLength", 2.0f }, { "timingDensity", 4 } }),
              (PlayedNotes { { 0, 48, bar / 2, 100 }, { bar, 67, openEndedLength, 100 } }));
}

TEST_F(ChordMotions, DivisiKeepsOneVoiceAndRestsWhereThereIsNone)
{
    auto chords = ChordNotes().add(cSeventh).add({ 50, 57 }, bar).add(aMinor, 2 * bar);

    // Zero and the smallest int must act like voice 1, so the lowest key of each chord is
    // expected.
    for (const auto voice : { 1, 0, std::numeric_limits<int>::min() })
        EXPECT_THAT(keysOf(play(TransformType::divisi, chords, { { "divisi", voice } })), ElementsAre(60, 50, 69));

    // The chord of two notes has no third voice and leaves a rest at the second bar. A quarter of
    // a bar is one beat, 960 ticks.
    const auto divisi = make(TransformType::divisi, { { "divisi", 3 }, { "divisiLength", 0.25f } });
    divisi->apply(chords.notes);
    EXPECT_EQ(toPlayedNotes(chords.notes), (PlayedNotes { { 0, 67, beat, 100 }, { 2 * bar, 76, beat, 100 } }));
    EXPECT_EQ(dynamic_cast<Divisi&>(*divisi).getLargestChordSize(), 4);
}

// Each digit is an index into the chord counted from 0, and each group is one cycle for a chord of
// that size. With four notes, Up/Down gives 012321: up through 0123, then back through 2 and 1
// without repeating either end. A dash stands for an empty order, which several patterns give for
// a single note.
TEST(ArpeggioPatterns, VisitTheNotesInTheirOrder)
{
    // For chords of one to five notes.
    const std::pair<const char*, const char*> cases[] {
        { "Up", "0 01 012 0123 01234" },
        { "Down", "0 10 210 3210 43210" },
        { "Up/Down", "- 01 0121 012321 01234321" },
        { "Up/Down Repeat", "00 0110 012210 01233210 0123443210" },
        { "Down/Up", "- 10 2101 321012 43210123" },
        { "Down/Up Repeat", "00 1001 210012 32100123 4321001234" },
        { "Doubled Up", "00 0011 001122 00112233 0011223344" },
        { "Doubled Down", "00 1100 221100 33221100 4433221100" },
        { "Converge", "0 01 021 0312 04132" },
        { "Diverge", "0 10 102 2130 21304" },
        { "Converge/Diverge", "- 01 0210 031213 04132130" },
        { "Thumb Up", "- 01 0102 010203 01020304" },
        { "Thumb Up/Down", "- 01 0102 01020302 010203040302" },
        { "Pinky Up", "- 01 0212 031323 04142434" },
        { "Pinky Up/down", "- 01 0212 03132313 041424342414" },
        { "Spanish Tremolo", "- 011 022122 033133233133 044144244344244144" },
        { "Unknown", "0 01 012 0123 01234" },
    };

    for (const auto& [name, expected] : cases)
    {
        // A name that is not in the list gives an index of -1. The case called Unknown relies on
        // this and expects the same orders as Up.
        const auto pattern = static_cast<Arpeggio::PatternType>(Arpeggio::getPatternNames().indexOf(name));
        juce::StringArray orders;

        for (int count = 1; count <= 5; ++count)
        {
            juce::String order;

            for (const auto index : Arpeggio::makeStepOrder(count, pattern))
                order << index;

            // The dash keeps an empty order visible as a group of its own in the joined string.
            orders.add(order.isEmpty() ? "-" : order);
        }

        EXPECT_EQ(orders.joinIntoString(" ").toStdString(), expected) << name;
        EXPECT_TRUE(Arpeggio::makeStepOrder(0, pattern).empty()) << name;
    }
}

TEST_F(ChordMotions, AnArpeggioStepsOnThroughAChangeOfChord)
{
    const auto chords = ChordNotes().add(cMajor, 0, 2 * beat).add(gMajor, 2 * beat, beat);

    // The step count runs on across the change. The second chord enters at step 4, and 4 modulo 3
    // is 1, so it begins with its middle key, 71.
    EXPECT_EQ(play(TransformType::arpeggio, chords), (PlayedNotes { { 0, 60, 480, 100 },
                                                                    { 480, 64, 480, 100 },
                                                                    { 960, 67, 480, 100 },
                                                                    { 1440, 60, 480, 100 },
                                                                    { 1920, 71, 480, 100 },
                                                                    { 2400, 74, 480, 100 } }));
    EXPECT_EQ(play(TransformType::arpeggio, chords, { { "noteDuration", 0 } }).back().length, 120);
    // Steps of 640 ticks fit four and a half times into the 2880 ticks of the two chords, so a
    // fifth note still starts at 2560.
    expectStarts(play(TransformType::arpeggio, chords, { { "stepSize", 8 } }), { 0, 640, 1280, 1920, 2560 });
}

TEST_F(ChordMotions, AnArpeggioCyclesOverTheNotesOfEachChordAlone)
{
    // Four steps on, the triad is one step into a cycle of its three: not at the start of one as long as the seventh's.
    const auto chords = ChordNotes().add(cSeventh, 0, 2 * beat).add(gMajor, 2 * beat, 2 * beat);

    // Each chord lasts four steps of 480 ticks.
    EXPECT_EQ(keysOf(play(TransformType::arpeggio, chords)), (std::vector { 60, 64, 67, 70, 71, 74, 67, 71 }));
}

TEST_F(ChordMotions, AnArpeggioSpreadsOverOctavesAsFarAsTheKeyboardGoes)
{
    const auto cycle = [this](const Keys& keys, int octaves)
    {
        return keysOf(play(TransformType::arpeggio, ChordNotes().add(keys, 0, openEndedLength),
                           { { "pattern", 1 }, { "octaveRange", octaves } }));
    };

    EXPECT_THAT(cycle(cMajor, 2), ElementsAre(79, 76, 72, 67, 64, 60));
    // Two octaves up, 103 becomes 127 and is kept, but 110 would become 134 and is dropped. Asking
    // for more octaves adds nothing, so the largest int must give the same five keys without
    // overflowing.
    EXPECT_THAT(cycle({ 103, 110 }, 4), ElementsAre(127, 122, 115, 110, 103));
    EXPECT_THAT(cycle({ 103, 110 }, std::numeric_limits<int>::max()), ElementsAre(127, 122, 115, 110, 103));
}

TEST_F(ChordMotions, AnArpeggioEndsOnAChordOfAbsurdLength)
{
    // At such magnitudes adding a step no longer changes a double, so counting up to the chord's
    // end would never finish. The arpeggio must stop earlier, yet still cover more than 1000 bars.
    const auto played = play(TransformType::arpeggio, ChordNotes().add(cMajor, 0, std::numeric_limits<double>::max()));
    EXPECT_GT(played.back().start, 1000 * bar);
}

TEST_F(ChordMotions, AStrumStaggersTheNotesByProfileDirectionAndTempo)
{
    // These are the starts of profile 1, and they are also expected for 6 and -1, which lie
    // outside the range of profiles. Each gap is 0.92 of the one before: 92.16, 84.79, 78.00.
    const std::vector<double> slow { 0, 92.16, 176.95, 254.95 };
    const struct
    {
        int profile, direction;
        double tempo;
        std::vector<double> starts;
        int firstKey;
        std::vector<int> velocities;
    } cases[] {
        { 2, 1, 120, { 0, 46.08, 94.92, 146.70 }, 60, { 92, 92, 92, 88 } },
        { 2, 2, 120, { 0, 36.86, 75.94, 117.36 }, 70, { 100, 96, 88, 81 } },
        { 2, 0, 60, { 0, 23.04, 47.46, 73.35 }, 60, { 92, 92, 92, 88 } },
        { 2, 1, 0, { 0, 0, 0, 0 }, 60, { 92, 92, 92, 88 } },
        { 0, 1, 120, { 0, 184.32, 353.89, 509.90 }, 60, { 83, 83, 82, 78 } },
        { 3, 1, 120, { 0, 26.88, 54.30, 82.26 }, 60, { 101, 110, 120, 125 } },
        { 4, 1, 120, { 0, 19.2, 34.56, 46.85 }, 60, { 101, 125, 127, 127 } },
        { 1, 1, 120, slow, 60, { 83, 83, 82, 78 } },
        { 6, 1, 120, slow, 60, { 83, 83, 82, 78 } },
        { -1, 1, 120, slow, 60, { 83, 83, 82, 78 } },
    };

    for (const auto& [profile, direction, tempo, starts, firstKey, velocities] : cases)
    {
        SCOPED_TRACE(testing::Message() << "profile " << profile << ", direction " << direction);
        document.project.setTempo(tempo);
        const auto played = play(TransformType::strumming, ChordNotes().add(cSeventh),
                                 { { "profile", profile }, { "direction", direction } });
        expectStarts(played, starts);
        EXPECT_EQ(played.front().key, firstKey);
        EXPECT_EQ(velocitiesOf(played), velocities);

        for (const auto& note : played)
            EXPECT_DOUBLE_EQ(note.start + note.length, bar);
    }
}

TEST_F(ChordMotions, StrumsLandOnTheirChords)
{
    const auto played = play(TransformType::strumming, ChordNotes().add(cMajor, beat, beat).add(gMajor, 2 * beat, bar),
                             { { "profile", 0 }, { "direction", 0 } });

    EXPECT_THAT(keysOf(played), ElementsAre(60, 64, 67, 67, 71, 74));
    EXPECT_THAT(velocitiesOf(played), ElementsAre(90, 86, 82, 90, 86, 82));
    // Both chords use the same offsets, 184.32 and 353.89, counted from their own start, and the
    // velocities begin again at 90 for the second.
    expectStarts(played, { 960, 1144.32, 1313.89, 1920, 2104.32, 2273.89 });
}

TEST(Strum, LosesTheNotesThatComeAfterTheChordsEnd)
{
    auto chord = ChordNotes().add(cSeventh, 0, 300);
    auto previous = Strumming::Stroke::none;
    // With this profile the third and fourth notes would start at 353.89 and 509.90, after the
    // chord's end at 300, so they are removed.
    Strumming::strumChord(chord.notes, Strumming::Direction::down, Strumming::ProfileType::slower, 120, previous);

    EXPECT_THAT(keysOf(toPlayedNotes(chord.notes)), ElementsAre(60, 64));
}

TEST_F(ChordMotions, RandomStrumsAreFixedByTheUidsOfTheNotes)
{
    const struct
    {
        Uid uid;
        int firstKey;
        // The five gaps cover the five profiles at tempo 120. Where key 64 comes first the stroke
        // is upward and the gap is 0.8 times the profile's own, as in 92.16 * 0.8 = 73.728.
        double gap;
    } cases[] { { 1, 64, 73.728 }, { 2, 60, 46.080 }, { 3, 60, 26.880 }, { 4, 64, 147.456 }, { 12, 64, 15.360 } };

    for (const auto& [uid, firstKey, gap] : cases)
    {
        auto chord = ChordNotes().add({ 60, 64 });

        // ChordNotes does not set the uids, on which the random choice depends, so they are
        // assigned here.
        for (auto& note : chord.notes)
            note.sourceUid = uid;

        const auto played = play(TransformType::strumming, chord, { { "profile", 5 }, { "direction", 3 } });
        EXPECT_EQ(played.front().key, firstKey) << uid;
        expectStarts(played, { 0, gap });
    }
}
} // namespace Orvanta::Core::Sequencer
