/*
 * Runs five kinds of library motion on tiny pattern sets built in memory and compares the played
 * keys, starts, lengths and velocities with fixed lists. The helpers form a chain: tune and
 * pattern write a set, Rig puts it in the library of a test document and builds a motion on it,
 * and cycle and keysOver apply the settings, run generatePattern once on a copy of the chord and
 * hand back the result. Patterns count 96 ticks to the beat and strums 960, the latter being the
 * scale of the played notes.
 */
#include "ChordNotes.h"
#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/transforms/motions/library/MelodicTransform.h"
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"
#include "core/sequencer/transforms/motions/library/PerformancesTransform.h"
#include "core/sequencer/transforms/motions/library/RhythmsTransform.h"
#include "core/sequencer/transforms/motions/library/StrummedSequencesTransform.h"

#include <gtest/gtest.h>

#include <set>

namespace Orvanta::Core::Sequencer
{
using namespace Testing;
using Data::ExpressionSet;
using Melodic = Expression::MelodicTransform;
using Passage = Passages::Transform;
using Performance = Expression::Performances::Transform;
using Rhythm = Expression::Rhythms::Transform;
using Strummed = Expression::StrummedSequences::Transform;

namespace
{
using KeyList = std::vector<int>;

MusicTheory::ScalePtr scaleNamed(const juce::String& name)
{
    return MusicTheory::ScalesData::getInstance()->getScale(name);
}

/** A bar in C major at 96 ticks to the beat, with one group of notes on each eighth. */
ExpressionSet pattern(const char* folder, const std::vector<KeyList>& eighths, int octaveDiff = 0)
{
    // The set sorts the keys and drops duplicates, so the distance from its beginning is a key's
    // index among the distinct keys: 48, 60, 48 get the indices 0, 1, 0. Every group has to be in
    // before the first index is taken.
    std::set<int> notes;

    for (const auto& group : eighths)
        notes.insert(group.begin(), group.end());

    Data::ExpressionsData data { { 96, 4, 4, { notes.begin(), notes.end() }, 384 } };
    auto position = 0;

    for (const auto& group : eighths)
    {
        for (const auto note : group)
            data.events.push_back({ .noteIndex = static_cast<int>(std::distance(notes.begin(), notes.find(note))),
                                    .noteNumber = note,
                                    .velocity = 60,
                                    .position = position,
                                    .duration = 48 });
        // Moves on for an empty group too, so { {}, { 60 } } leaves a rest of 48 ticks and puts
        // its note on the second eighth.
        position += 48;
    }

    // Melodic tunes are read against the root of this scale, so a written 60 is the root and 64
    // the third. A test whose tune stands in another key has to replace the id.
    return { .uuid = {},
             .name = "Tune",
             .folder = folder,
             .expressionsData = data,
             .octaveDiff = octaveDiff,
             .scale = scaleNamed("C Major scale")->getId() };
}

ExpressionSet tune(const char* folder, const KeyList& notes, int octaveDiff = 0)
{
    std::vector<KeyList> eighths;

    for (const auto note : notes)
        eighths.push_back({ note });

    return pattern(folder, eighths, octaveDiff);
}

/** A motion in a project whose library holds one set. */
template <typename Motion>
struct Rig
{
    // The one set goes into both lists, so that the same Rig serves passages and the other kinds.
    explicit Rig(const ExpressionSet& set)
        : shared(std::make_shared<ExpressionSet>(set)),
          library({ .mainList = { shared }, .passages = { shared } }),
          motion(1, document.project, document.undoManager, true, set.uuid)
    {
        motion.initialise();
    }

    // The order of these members matters: the document takes a pointer to the library and the
    // motion uses the document's project, so each must be built after, and destroyed before, what
    // it depends on. For the same reason a Rig can't be copied or moved to another address.
    Data::ExpressionSetPtr shared;
    Data::ExpressionSets library;
    TestDocument document { &library };
    Motion motion;
};

/** One cycle; nothing when the motion declines. */
template <typename Motion>
std::optional<PlayedNotes> cycle(const ExpressionSet& set, ChordNotes chord, const Settings& settings = {})
{
    Rig<Motion> rig(set);
    configure(rig.motion, settings);
    // The chord came in by value, so the pattern overwrites a copy and the caller can use the same
    // chord again.
    return rig.motion.generatePattern(chord.notes) ? std::optional(toPlayedNotes(chord.notes)) : std::nullopt;
}

// Calling value() throws when the motion declines, so a refusal fails the test instead of passing
// for an empty list of keys.
template <typename Motion>
KeyList keysOver(const Keys& chord, const ExpressionSet& set, const char* scale = "", const Settings& settings = {})
{
    return keysOf(cycle<Motion>(set, ChordNotes().add(chord, 0, bar, scale), settings).value());
}

juce::String parametersAfterTiming(const Transform& transform)
{
    juce::StringArray names;

    for (const auto& attachment : transform.getAttachments())
        if (const auto& parameter = attachment->getParamData();
            parameter.id != "bypass" && !parameter.id.startsWith("timing"))
            names.add(parameter.name);

    return names.joinIntoString(",");
}
} // namespace

// An eighth is 48 of 96 ticks, half a beat, so it lasts 480 played ticks at speed 2. Speed 0
// doubles that, 4 halves it, and 1 and 3 give 4/3 and 2/3 of it. The values 7 and -1 name no speed
// and play as speed 2 does.
TEST(LibraryMotion, ScalesTimeAndResolutionByTheSpeed)
{
    const struct
    {
        int speed;
        double eighth, resolution;
    } cases[] {
        { 0, 960, 7680 }, { 1, 640, 5120 }, { 2, 480, 3840 },  { 3, 320, 2560 },
        { 4, 240, 1920 }, { 7, 480, 3840 }, { -1, 480, 3840 },
    };

    for (const auto& [speed, eighth, resolution] : cases)
    {
        // The empty first eighth moves the note off zero, so its start shows the scaling as well
        // as its length.
        const auto set = pattern("Rhythms", { {}, { 60 } }, -1);
        const Settings settings { { "resolution", speed } };
        Rig<Rhythm> rhythm(set);
        Rig<Passage> passage(set);
        configure(rhythm.motion, settings);
        configure(passage.motion, settings);

        EXPECT_EQ(rhythm.motion.getResolution(), resolution);
        EXPECT_EQ(passage.motion.getResolution(), resolution / 4);
        EXPECT_EQ(cycle<Rhythm>(set, ChordNotes().add({ 60 }), settings), (PlayedNotes { { eighth, 60, eighth, 80 } }));
        EXPECT_EQ(cycle<Passage>(set, ChordNotes().add(cMajor), settings)->front(),
                  (PlayedNote { eighth, 60, eighth, 100 }));
    }
}

TEST(LibraryMotion, DeclaresTheParametersOfItsKind)
{
    const auto bass = tune("Bass", { 48 });

    // The temporary Rig lives until the end of the full expression, which is long enough for the
    // names to be read from its motion.
    EXPECT_EQ(parametersAfterTiming(Rig<Melodic>(bass).motion), "ExpressionSet,Resolution,Play Mode");
    EXPECT_EQ(parametersAfterTiming(Rig<Melodic>(tune("Melody", { 48 })).motion),
              "ExpressionSet,Resolution,Play Mode,Play Style");
    EXPECT_EQ(parametersAfterTiming(Rig<Passage>(bass).motion), "Pattern,Resolution");
    EXPECT_EQ(parametersAfterTiming(Rig<Rhythm>({}).motion), "");
}

TEST(LibraryMotion, FallsBackOnTheFirstSetAndSaysWhenThereIsNone)
{
    const auto set = tune("Bass", { 48 });
    const auto chord = ChordNotes().add(cMajor);
    Rig<Melodic> rig(set);
    // A default-constructed juce::Uuid is random, so it matches no set in the library. The null id
    // further down is a different case: the melodic motion declines it, while the passage still
    // plays.
    configure(rig.motion, { { "pattern", juce::Uuid() } });

    EXPECT_EQ(rig.motion.getPatternName(), "Tune");
    EXPECT_EQ(rig.motion.getDisplayName(), "Bass");
    EXPECT_TRUE(cycle<Melodic>(set, chord, { { "pattern", juce::Uuid() } }));
    EXPECT_FALSE(cycle<Melodic>(set, chord, { { "pattern", juce::Uuid::null() } }));
    EXPECT_TRUE(cycle<Passage>(set, chord, { { "pattern", juce::Uuid::null() } }));

    TestDocument withoutLibrary;
    const Melodic orphan(1, withoutLibrary.project, withoutLibrary.undoManager, true, set.uuid);
    EXPECT_EQ(orphan.getPatternName(), "ERROR");
    EXPECT_EQ(orphan.getDisplayName(), "ERROR");
}

TEST(LibraryMotion, DeclinesNotesOfTwoChordsAndAPatternWithoutTimeBase)
{
    auto set = tune("Rhythms", { 48 });
    EXPECT_FALSE(cycle<Rhythm>(set, ChordNotes().add(cMajor).add(gMajor)));

    // Without ticks per beat, positions can't be turned into played time, so the motions have to
    // decline rather than divide by zero.
    set.expressionsData.metaData.ticksPerBeat = 0;
    EXPECT_FALSE(cycle<Rhythm>(set, ChordNotes().add(cMajor)));
    EXPECT_FALSE(cycle<Passage>(set, ChordNotes().add(cMajor)));
}

// The played velocity lies midway between chord and event, within limits. A chord at 40 and an
// event at 300 give 84, which is the rounded mean of 40 and 127, so the event is capped first. The
// extremes 127 and 0 are pulled in to 114 and 38.
TEST(LibraryMotion, BlendsVelocitiesWithinLimits)
{
    const struct
    {
        std::uint8_t chord;
        int event, blend;
    } cases[] { { 127, 127, 114 }, { 0, 0, 38 }, { 40, 300, 84 } };

    for (const auto& [chordVelocity, eventVelocity, blend] : cases)
    {
        auto set = tune("Rhythms", { 48 });
        set.expressionsData.events[0].velocity = eventVelocity;
        auto chord = ChordNotes().add({ 60 });
        chord.notes[0].velocity = chordVelocity;

        EXPECT_EQ(cycle<Rhythm>(set, chord)->front().velocity, blend);
    }
}

// Keys beyond 0 to 127 are left out one by one and the rest still play. With octaveDiff 0 a rhythm
// sounds an octave above the chord, so 112 becomes 124 while 116 would become 128 and goes. In the
// bass row 55 would land on -5, and only 0 and 4 remain.
TEST(LibraryMotion, DropsNotesOffTheKeyboard)
{
    const Keys high { 108, 112, 115 };

    EXPECT_EQ(keysOver<Rhythm>({ 112, 116 }, tune("Rhythms", { 60, 64 })), (KeyList { 124 }));
    EXPECT_EQ(keysOver<Performance>(high, tune("Performances", { 48, 52, 55, 60 })), (KeyList { 120, 124, 127 }));
    EXPECT_EQ(keysOver<Melodic>(high, tune("Melody", { 60, 67, 69 })), (KeyList { 120, 127 }));
    EXPECT_EQ(keysOver<Melodic>({ 12, 16, 19 }, tune("Bass", { 55, 60, 64 }, -1)), (KeyList { 0, 4 }));
    EXPECT_EQ(keysOver<Passage>(high, pattern("Passages", { { 48, 52, 55 }, { 60 }, { 72 } })),
              (KeyList { 108, 112, 115, 120 }));
}

// The pattern has three voices, one on the first eighth and two on the second. A chord of two
// notes leaves the third voice silent. In the chord of five the fourth note, 65, joins the first
// voice, and the fifth, 69, sounds on the second eighth.
TEST(Rhythms, PlaysTheNotesThatTheEventsCount)
{
    const auto set = pattern("Rhythms", { { 48 }, { 52, 55 } }, -1);

    EXPECT_EQ(keysOver<Rhythm>({ 50, 57 }, set), (KeyList { 50, 57 }));
    EXPECT_EQ(keysOver<Rhythm>({ 50, 57, 60, 65, 69 }, set), (KeyList { 50, 65, 57, 60, 69 }));
}

// With octaveDiff -1 the pattern sounds at the height of the chord. A voice without a matching
// tone is dropped, as the fifth is over 60 and 64, and a wide chord such as 48, 60, 67, 76 is
// closed up from its bass. A seventh in the pattern over a plain triad takes the next root, 72,
// which pushes the written octave up to 84. In the last row the added root lies below instead, at
// 24.
TEST(Performances, FitsThePatternsVoicesToTheChordsTones)
{
    const KeyList triad { 48, 52, 55, 60 }, seventh { 48, 52, 55, 59, 60 };

    const struct
    {
        Keys chord;
        KeyList written, played;
    } cases[] {
        { cMajor, triad, { 60, 64, 67, 72 } },
        { { 60, 64 }, triad, { 60, 64, 72 } },
        { { 60 }, triad, { 60, 72 } },
        { { 60, 64, 67, 71 }, triad, { 60, 64, 67, 72 } },
        { { 48, 60, 67, 76 }, triad, { 48, 52, 55, 60 } },
        { { 64, 67, 72 }, triad, { 64, 67, 72, 76 } },
        { cMajor, seventh, { 60, 64, 67, 72, 84 } },
        { { 36, 40, 43 }, { 0, 4, 7, 11, 96 }, { 24, 36, 40, 43 } }, // no room above, and the top one is too high
    };

    for (const auto& [chord, written, played] : cases)
        EXPECT_EQ(keysOver<Performance>(chord, tune("Performances", written, -1)), played);
}

// The written keys are root, third, raised fourth and sixth of C. Over D minor the third becomes
// 65, and the sixth shows which scale was chosen: 71 follows C major and 70 follows F major,
// though phrases take 70 even in C. The two bass rows differ just in the key, yet the one in F
// starts an octave lower. With phraseMode 1 the tune starts on the root of the scale, not of the
// chord.
TEST(Melodic, MovesATuneIntoTheScaleOfTheChord)
{
    const KeyList written { 60, 64, 66, 69 };
    const Keys dMinor { 62, 65, 69 };
    const Settings inScale { { "phraseMode", 1 } };

    const struct
    {
        const char* folder;
        Keys chord;
        const char* scale;
        Settings settings;
        KeyList played;
    } cases[] {
        { "Phrases", dMinor, "C Major scale", {}, { 62, 65, 68, 70 } },
        { "Sequences", dMinor, "C Major scale", {}, { 62, 65, 68, 71 } },
        { "Sequences", dMinor, "F Major scale", {}, { 62, 65, 68, 70 } },
        { "Melody", dMinor, "", {}, { 74, 77, 80, 83 } },
        { "Melody", dMinor, "", { { "melodyOctave", -2 } }, { 50, 53, 56, 59 } },
        { "Bass", dMinor, "C Major scale", {}, { 62, 65, 68, 71 } },
        { "Bass", dMinor, "F Major scale", {}, { 50, 53, 56, 58 } },
        { "Phrases", dMinor, "A Minor scale", inScale, { 57, 60, 63, 65 } },
        { "Phrases", dMinor, "", inScale, { 48, 52, 54, 57 } },
    };

    for (const auto& [folder, chord, scale, settings, played] : cases)
        EXPECT_EQ(keysOver<Melodic>(chord, tune(folder, written), scale, settings), played) << folder << " " << scale;
}

TEST(Melodic, PlaysTheMinorSetOverAMinorChord)
{
    auto minor = tune("Phrases", { 57, 67, 64 });
    minor.scale = scaleNamed("A Minor scale")->getId();
    auto set = tune("Phrases", { 60, 64, 67 });
    // The minor tune is read from its own root, 57, so over C minor it moves up by three: 57, 67,
    // 64 become 60, 70, 67.
    set.relativeMinorSet = std::make_shared<ExpressionSet>(minor);

    EXPECT_EQ(keysOver<Melodic>(cMajor, set), (KeyList { 60, 64, 67 }));
    EXPECT_EQ(keysOver<Melodic>({ 60, 63, 67 }, set), (KeyList { 60, 70, 67 }));
}

// Over E minor the second note would be 66, six semitones above the C of the key, and 62 sounds in
// its place. Over a chord rooted on 66 that key is the root itself and has to stay.
TEST(Melodic, AvoidsTheTritoneOfTheKeyUnlessTheChordStandsOnIt)
{
    const auto set = tune("Phrases", { 60, 62, 67 });

    EXPECT_EQ(keysOver<Melodic>({ 64, 67, 71 }, set, "C Major scale"), (KeyList { 64, 62, 71 }));
    EXPECT_EQ(keysOver<Melodic>({ 66, 69, 73 }, set, "C Major scale"), (KeyList { 66, 68, 73 }));
}

// A bass tune keeps just the classes of its two lowest keys. In 48, 60, 67 both are C, so the G is
// dropped; in 48, 55, 60 they are C and G, so the whole tune plays. Sequences aren't cut in this
// way.
TEST(Melodic, PlaysOnlyTheLowestTwoNotesClassesOfATwoClassTune)
{
    EXPECT_EQ(keysOver<Melodic>(cMajor, tune("Bass", { 48, 60, 67 })), (KeyList { 60, 72 }));
    EXPECT_EQ(keysOver<Melodic>(cMajor, tune("Bass", { 48, 55, 60 })), (KeyList { 60, 67, 72 }));
    EXPECT_EQ(keysOver<Melodic>(cMajor, tune("Sequences", { 48, 60, 67 })), (KeyList { 60, 72, 79 }));
}

TEST(Melodic, HoldsTheChordOnRequestAndLetsOnlyMelodiesRingOn)
{
    Rig<Melodic> melody(tune("Melody", { 60 }));
    EXPECT_FALSE(melody.motion.sustainsChordNotes());
    configure(melody.motion, { { "phraseStyle", 1 } });

    EXPECT_TRUE(melody.motion.sustainsChordNotes());
    EXPECT_TRUE(melody.motion.extendsPastChord());
    EXPECT_FALSE(Rig<Melodic>(tune("Phrases", { 60 })).motion.extendsPastChord());
}

TEST(Melodic, GivesAnUnlistedChordTheAnalysersBestSevenNoteScaleOnItsRoot)
{
    for (const Keys& keys : { Keys { 55, 59, 62, 65 }, { 60, 65, 67 }, { 62, 65, 68, 71 }, { 52, 56, 62, 67 } })
    {
        const Chord chord(keys);
        MusicTheory::NoteList notes;

        for (const auto key : keys)
            notes.push_back(MusicTheory::NotesData::getInstance()->getNoteOfPitch(key));

        MusicTheory::ScaleAnalyser analyser;
        analyser.setNotes(notes);
        analyser.analyse();
        const auto results = analyser.getResults();
        // Takes the first match, which relies on the analyser listing better results earlier. The
        // local results keeps the list alive for as long as best points into it.
        const auto best = std::ranges::find_if(
            *results, [&chord](const auto& result)
            { return result.scale->isHeptatonic() && result.scale->getRoot() == chord.getRootNote(); });

        // No scale of the key is passed, so the choice rests on the chord alone.
        const auto chosen =
            Expression::chooseScaleForChord({ keys.begin(), keys.end() }, chord.getRootNote(), chord.getChordType(),
                                            nullptr, Expression::PhraseMode::chord, Expression::ScaleFit::byChordType);
        EXPECT_EQ(chosen->getName(), best->scale->getName());
    }
}

// A block that spells the whole chord plays all the notes of the actual one, so three written keys
// give four over 57, 60, 64, 67. Single roots keep their distance from the written 48: over C
// major 36, 60 and 72 sound at 48, 72 and 84. The last chord has one pitch class, so everything
// becomes a C.
TEST(Passages, TurnsBlocksTonesAndRunsIntoNotesOfTheChord)
{
    const auto set = pattern("Passages", { { 48, 52, 55 }, { 52 }, { 62 }, { 62, 64, 67 }, { 36 }, { 72 }, { 60 } });

    EXPECT_EQ(keysOver<Passage>(cMajor, set), (KeyList { 60, 64, 67, 64, 76, 76, 84, 91, 48, 84, 72 }));
    EXPECT_EQ(keysOver<Passage>({ 57, 60, 64, 67 }, set), (KeyList { 57, 60, 64, 67, 60, 72, 72, 76, 79, 45, 81, 69 }));
    EXPECT_EQ(keysOver<Passage>({ 48, 60, 72 }, set), (KeyList { 48, 60, 72, 60, 72, 72, 72, 72, 36, 84, 72 }));
}

// The written 47 has class 11, above the classes 0, 4 and 7 of the block, so it wraps round to the
// root. It does so without changing octave and sounds at 48, just where a written 36 would.
TEST(Passages, TakesALowNoteAboveEveryClassAsTheNextClassRound)
{
    EXPECT_EQ(keysOver<Passage>(cMajor, pattern("Passages", { { 48, 52, 55 }, { 47 } })), (KeyList { 60, 64, 67, 48 }));
}

TEST(Passages, EndsANoteWhereItsKeyStartsAgain)
{
    auto set = pattern("Passages", { { 48, 52, 55 }, { 48 } });
    // 384 ticks are four beats, so the first note would last 3840. Key 60 returns at 480 and is
    // cut there. Key 71 has no event of its own in a block of three, takes the length of the first
    // and rings on in full.
    set.expressionsData.events[0].duration = 384;

    EXPECT_EQ(cycle<Passage>(set, ChordNotes().add({ 60, 64, 67, 71 })), (PlayedNotes { { 0, 60, 480, 100 },
                                                                                        { 0, 64, 480, 100 },
                                                                                        { 0, 67, 480, 100 },
                                                                                        { 0, 71, 3840, 100 },
                                                                                        { 480, 60, 480, 100 } }));
}

TEST(Passages, DeclinesAChordOfTwoNotesOrWithoutItsRoot)
{
    const auto set = pattern("Passages", { { 48, 52, 55 } });
    auto rootless = ChordNotes().add({ 60, 64, 67, 71 });
    // The remaining notes still link to the full chord, so the motion can tell that the root is
    // absent although three notes are left.
    rootless.notes.erase(rootless.notes.begin());

    EXPECT_FALSE(cycle<Passage>(set, ChordNotes().add({ 60, 67 })));
    EXPECT_FALSE(cycle<Passage>(set, rootless));
}

namespace
{
const Keys sixStrings { 40, 47, 52, 56, 59, 64 };

/** A pattern that strikes all of that many notes at each of the positions. */
ExpressionSet strums(int noteCount, const std::vector<int>& positions, int duration = 480, int octaveDiff = 0)
{
    // At 960 ticks to the beat, positions and lengths written here equal the played ticks at the
    // default speed.
    Data::ExpressionsData data { { .ticksPerBeat = 960 } };

    for (int index = 0; index < noteCount; ++index)
        data.metaData.allNotesNumber.push_back(48 + index);

    for (const auto position : positions)
        for (int index = 0; index < noteCount; ++index)
            data.events.push_back({ .noteIndex = index,
                                    .noteNumber = 48 + index,
                                    .velocity = 100,
                                    .position = position,
                                    .duration = duration });

    return pattern("StrummedSequences", {}, octaveDiff).withExpressionsData(data);
}
} // namespace

// Bars last 3840, 2880, 5760 and 3840 ticks in the four rows. The strum at the start of a bar gets
// 100 and goes down, the one halfway gets 85 and goes up, and the others get 65.
TEST(StrummedSequences, AccentsAndStrokesFollowTheBar)
{
    // Of the first note of each strum: 60 begins a down stroke and 64 an up stroke.
    const struct
    {
        Project::TimeSignature signature;
        std::vector<int> positions;
        KeyList keys, velocities;
    } cases[] {
        { { 4, 4 }, { 0, 960, 1920, 2400, 3840 }, { 60, 64, 64, 60, 60 }, { 100, 65, 85, 65, 100 } },
        { { 6, 8 }, { 0, 960, 1440, 1920, 2880 }, { 60, 64, 64, 60, 60 }, { 100, 65, 85, 65, 100 } },
        { { 3, 2 }, { 0, 1920, 2880, 3840, 5760 }, { 60, 64, 64, 60, 60 }, { 100, 65, 85, 65, 100 } },
        { { 1, 1 }, { 0, 1920, 3840 }, { 60, 64, 60 }, { 100, 85, 100 } },
    };

    for (const auto& [signature, positions, keys, velocities] : cases)
    {
        Rig<Strummed> rig(strums(2, positions));
        rig.document.project.setTimeSignature(signature);
        auto chord = ChordNotes().add({ 60, 64 });
        ASSERT_TRUE(rig.motion.generatePattern(chord.notes));
        // Two notes to a strum, so the first note of strum i is at index 2 * i.
        ASSERT_EQ(chord.notes.size(), 2 * positions.size());

        for (size_t i = 0; i < positions.size(); ++i)
        {
            const auto& first = chord.notes[2 * i];
            EXPECT_EQ(std::tuple(first.start, int { first.key }, int { first.velocity }),
                      std::tuple(positions[i], keys[i], velocities[i]))
                << signature.numerator << "/" << signature.denominator;
        }
    }
}

// Direction 1 keeps the strokes rising, so the lists show which strings are left out. Alternative
// 1 omits the low end and 2 the high end. On the second beat six strings shrink to 3, 4 or 5 for
// lengths of 240, 480 and 960, and 1440 plays them all. The start of the bar is never thinned
// here, and three strings stay whole.
TEST(StrummedSequences, ShortStrumsOnWeakBeatsAvoidOneEndOfTheChord)
{
    const struct
    {
        int strings, position, duration, alternative;
        KeyList keys;
    } cases[] {
        { 6, 960, 240, 0, { 40, 47, 52, 56, 59, 64 } },
        { 6, 960, 240, 1, { 56, 59, 64 } },
        { 6, 960, 240, 2, { 40, 47, 52 } },
        { 6, 1920, 240, 1, { 52, 56, 59, 64 } },
        { 6, 0, 240, 1, { 40, 47, 52, 56, 59, 64 } },
        { 6, 960, 480, 2, { 40, 47, 52, 56 } },
        { 6, 960, 960, 2, { 40, 47, 52, 56, 59 } },
        { 6, 960, 1440, 2, { 40, 47, 52, 56, 59, 64 } },
        { 4, 960, 240, 2, { 40, 47 } },
        { 5, 960, 480, 2, { 40, 47, 52, 56 } },
        { 3, 960, 240, 2, { 40, 47, 52 } },
    };

    for (const auto& [strings, position, duration, alternative, keys] : cases)
        EXPECT_EQ(keysOver<Strummed>({ sixStrings.begin(), sixStrings.begin() + strings },
                                     strums(strings, { position }, duration), "",
                                     { { "direction", 1 }, { "alternative", alternative } }),
                  keys)
            << strings << " strings at " << position << " for " << duration;
}

// The third note of the first strum would come after the second strum has begun, so 67 sounds
// once. Keys 60 and 64 ring for 240 ticks, beyond the written 100, because they are struck again
// 240 ticks later.
TEST(StrummedSequences, AStrumYieldsToTheNextAndRingsUntilItsKeysReturn)
{
    const auto played =
        cycle<Strummed>(strums(3, { 0, 240 }, 100), ChordNotes().add(cMajor), { { "direction", 1 }, { "profile", 0 } })
            .value();

    ASSERT_EQ(keysOf(played), (KeyList { 60, 64, 60, 64, 67 }));
    EXPECT_DOUBLE_EQ(played[0].length, 240.0);
    EXPECT_DOUBLE_EQ(played[1].length, 240.0);
    EXPECT_DOUBLE_EQ(played[2].length, 100.0);
}

// Here octaveDiff counts from the chord itself: +1 turns 116 into 128, which is dropped, and -2
// turns 20 into -4.
TEST(StrummedSequences, CoversLargerChordsAndDropsKeysOffTheKeyboard)
{
    EXPECT_EQ(keysOver<Strummed>(cMajor, strums(2, { 0 })), (KeyList { 60, 64, 67 }));
    EXPECT_EQ(keysOver<Strummed>({ 110, 115, 116 }, strums(3, { 0 }, 480, 1)), (KeyList { 122, 127 }));
    EXPECT_EQ(keysOver<Strummed>({ 20, 24, 27 }, strums(3, { 0 }, 480, -2)), (KeyList { 0, 3 }));
}

TEST(StrummedSequences, CyclesFollowEachOtherFromTheStartOfEachChord)
{
    // The second note of the last strum is late, and so would end in the next bar.
    Rig<Strummed> rig(strums(2, { 0, 1920 }, 1920));
    configure(rig.motion, { { "direction", 1 } });
    auto chords = ChordNotes().add({ 60, 64 }, beat, beat).add({ 62, 65 }, 2 * beat, 2 * bar);
    ASSERT_TRUE(rig.motion.apply(chords.notes));

    std::vector<double> strumStarts;

    // Keys up to 62 are the lower notes of the two chords, one for each strum. The first chord
    // ends before its second strum at 2880, and the second starts a new cycle at 1920 that repeats
    // after 3840 ticks.
    for (const auto& note : chords.notes)
        if (note.key <= 62)
            strumStarts.push_back(note.start);

    EXPECT_EQ(strumStarts, (std::vector<double> { 960, 1920, 3840, 5760, 7680 }));
}

TEST(StrummedSequences, DeclinesATimeSignatureWithoutABeat)
{
    Rig<Strummed> rig(strums(3, { 0 }));
    rig.document.project.setTimeSignature({ 4, 0 });
    auto chord = ChordNotes().add(cMajor, beat);
    // Kept to show that a refusal also leaves the notes untouched.
    const auto before = toPlayedNotes(chord.notes);

    EXPECT_FALSE(rig.motion.generatePattern(chord.notes));
    EXPECT_EQ(toPlayedNotes(chord.notes), before);
}
} // namespace Orvanta::Core::Sequencer
