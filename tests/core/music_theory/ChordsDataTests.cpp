/*
 * Checks the chord catalogue: identifying chords from pitches, finding them by name and searching
 * them by typed text. Several tests go through every non-empty set of the twelve pitch classes,
 * which a number holds as one bit for each class. They compare the identified chord with the
 * pitches that went in, with the variant that must not allocate, and with the answers given on
 * other threads. The catalogue is shared, so one test changes the chords it hands out and checks
 * that later callers see no difference.
 */
#include "TheoryTesting.h"
#include "support/AllocationCounter.h"

#include <future>

namespace Orvanta::Core::MusicTheory
{
namespace
{
constexpr unsigned numPitchClassSets = 1 << 12;

// Bit n stands for the pitch 60 + n, so the set 145, with bits 0, 4 and 7, gives 60,64,67. The
// pitches come out in ascending order, which makes the lowest note the first.
Pitches pitchesOfSet(unsigned set)
{
    Pitches pitches;

    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        if ((set >> pitchClass & 1) != 0)
            pitches.push_back(60 + pitchClass);

    return pitches;
}

ChordList search(const char* query, std::size_t maximumCount, int octave = 3)
{
    return ChordsData::getInstance()->searchChords(query, maximumCount, octave);
}
} // namespace

TEST(ChordIdentification, ChoosesTheRootAndTheType)
{
    // The first pitch listed acts as the bass: 57 before 60 gives A min7, while 60 before 57 gives
    // C 6. A negative pitch is ignored, since -3 would otherwise add an A below the C major triad.
    const struct
    {
        Pitches pitches;
        const char* chord;
    } cases[] {
        { { 60, 64, 67 }, "C maj" },
        { { 64, 67, 72 }, "C maj" },
        { { 57, 60, 64, 67 }, "A min7" },
        { { 60, 57, 64, 67 }, "C 6" },
        { { 58, 60, 64, 67 }, "C 7" },
        { { 62, 67, 72 }, "D 7(sus4)" },
        { { 60, 64, 67, 70, 77 }, "C 7 11" },
        { { 60, 64, 67, 70, 74, 77 }, "C 11" },
        { { 60, 65 }, "F 5" },
        { { 60, 69 }, "A min(no5)" },
        { { -3, 60, 64, 67 }, "C maj" },
    };

    for (const auto& [pitches, chord] : cases)
        EXPECT_EQ(describe(identified(pitches)), chord);
}

TEST(ChordIdentification, NamesPitchesThatNoTypeFits)
{
    // Two pitch classes are named as an interval, folded into one octave, so 60 and 73 make a
    // minor second. Larger sets are named as a known type plus the tones left over, or get "?" if
    // that fails too.
    const struct
    {
        Pitches pitches;
        const char* chord;
    } cases[] {
        { { 60 }, "C unison" },         { { 60, 73 }, "C min second" },  { { 60, 84 }, "C octave" },
        { { 60, 72, 84 }, "C octave" }, { { 60, 72, 78 }, "C tritone" }, { { 60, 61, 62, 64, 67 }, "C maj b9 9" },
        { { 60, 61, 62 }, "C ?" },
    };

    for (const auto& [pitches, chord] : cases)
        EXPECT_EQ(describe(identified(pitches)), chord);

    EXPECT_TRUE(identified({})->isRest());
    // Ignoring the negative pitch leaves nothing to identify.
    EXPECT_TRUE(identified({ -5 })->isRest());
}

TEST(ChordIdentification, KeepsTheVoicingThatWasPlayed)
{
    const auto chord = identified({ 57, 60, 64, 67, 69 });

    // The lowest pitch, 57, lies in the octave that starts at 48, which is octave 2. Relative
    // pitches count from that 48, so 57 becomes 9 and 69 becomes 21.
    EXPECT_EQ(chord->getOctave(), 2);
    EXPECT_EQ(chord->getRelativePitches(), (Pitches { 9, 12, 16, 19, 21 }));
    EXPECT_EQ(describe(chord->getVoicedNotes()), "A, C, E, G, A");
    // getNotes lists the tones of the type, so it contains an A that was not played, while
    // getVoicedNotes keeps to the voicing and repeats doubled notes.
    EXPECT_EQ(describe(identified({ 62, 67, 72 })->getNotes()), "D, G, A, C");
}

TEST(ChordIdentification, EverySetOfNotesBecomesAChordThatHoldsAndSoundsThem)
{
    for (unsigned set = 1; set < numPitchClassSets; ++set)
    {
        const auto pitches = pitchesOfSet(set);
        const auto chord = identified(pitches);

        ASSERT_FALSE(chord->isRest()) << set;
        ASSERT_EQ(chord->getMidiPitches(), pitches);
        // The chord may have more tones than were played, so the mask checks that the played ones
        // are among them rather than that both sets are equal.
        ASSERT_EQ(pitchClassesOf(chord->getNotes()).to_ulong() & set, set);
    }
}

// Every set of notes, with its lowest note as the bass and with its highest, played first, as the bass: the root and
// the type that identifying without allocating hears are those of the chord identified, or the undetermined type where
// that chord's type had to be made up; and no pitches are the rest.
TEST(ChordIdentification, HearsTheRootAndTheTypeOfEveryChordWithoutAllocating)
{
    const auto* table = ChordsData::getInstance();
    const auto& listedTypes = ChordTypeData::getInstance()->getChordTypes();

    for (unsigned set = 1; set < numPitchClassSets; ++set)
    {
        auto pitches = pitchesOfSet(set);

        for (const auto highestFirst : { false, true })
        {
            // Moves the last pitch to the front, turning 60,64,67 into 67,60,64, and this changes
            // the bass without changing the set.
            if (highestFirst)
                std::ranges::rotate(pitches, std::prev(pitches.end()));

            const auto chord = identified(pitches);
            ChordsData::RootAndType heard;
            // Only the call inside the lambda is counted, so the chord to compare with is
            // identified beforehand.
            ASSERT_EQ(Testing::countAllocations([&] { heard = table->identifyRootAndType(pitches); }), 0u) << set;

            const auto isListed = std::ranges::find(listedTypes, chord->getType()) != listedTypes.end();
            const auto& type = isListed ? chord->getType() : ChordTypeData::getInstance()->getUndeterminedType();
            ASSERT_TRUE(heard.root == chord->getRoot() && heard.type == type)
                << "set " << set << (highestFirst ? ", its highest first," : "") << " is " << describe(chord)
                << ", heard on " << describe(heard.root) << " as " << heard.type->getName();
        }
    }

    for (const auto& pitches : { Pitches {}, Pitches { -5 } })
    {
        const auto [root, type] = table->identifyRootAndType(pitches);
        EXPECT_EQ(root, NotesData::getInstance()->getRestNote());
        EXPECT_EQ(type, ChordTypeData::getInstance()->getRestType());
    }
}

TEST(ChordIdentification, GivesTheSameAnswersOnSeveralThreadsAtOnce)
{
    // The text covers both directions, naming identified chords and finding chords by name. There
    // are more sets than types, so the remainder reaches each type at least once.
    const auto nameEverything = []
    {
        const auto& types = ChordTypeData::getInstance()->getChordTypes();
        std::string names;

        for (unsigned set = 1; set < numPitchClassSets; ++set)
        {
            names +=
                identified(pitchesOfSet(set))->getName(scaleNamed("Eb Major scale"), SlashBass::shown).toStdString();
            names += describe(chordNamed((set % 2 == 0 ? "Db " : "G# ") + types[set % types.size()]->getName()));
        }

        return names;
    };

    std::array<std::future<std::string>, 4> threads;

    for (auto& thread : threads)
        thread = std::async(std::launch::async, nameEverything);

    // This runs while the other threads are still at work, so the main thread is a fifth user of
    // the shared tables.
    const auto expected = nameEverything();

    for (auto& thread : threads)
        EXPECT_TRUE(thread.get() == expected);
}

TEST(ChordCatalogue, FindsChordsByName)
{
    // Names are matched more loosely than in the type table: flats, the double spelling "C#/Db"
    // and other letter case are accepted. A root without a type finds nothing.
    const struct
    {
        const char* name;
        const char* chord;
        Pitches pitches;
    } cases[] {
        { "Db maj7", "C# maj7", { 61, 65, 68, 72 } },
        { "C#/Db min7 b9", "C# min7 b9", { 61, 64, 68, 71, 74 } },
        { "C Min Third", "C min third", { 60, 63 } },
    };

    for (const auto& [name, chord, pitches] : cases)
    {
        ASSERT_EQ(describe(chordNamed(name)), chord);
        EXPECT_EQ(chordNamed(name)->getMidiPitches(), pitches);
    }

    for (const auto* name : { "C ?", "H maj", "C", "" })
        EXPECT_EQ(chordNamed(name), nullptr) << name;

    const auto* catalogue = ChordsData::getInstance();
    EXPECT_EQ(catalogue->getChordsWithRoot(noteNamed("E")).size(), 253u);
    EXPECT_TRUE(catalogue->getChordsWithRoot(NotesData::getInstance()->getRestNote()).empty());
}

TEST(ChordCatalogue, IsNotChangedThroughTheChordsItHandsOut)
{
    const auto* catalogue = ChordsData::getInstance();
    const auto c = noteNamed("C");

    // Fetches C major by four different routes, so that a chord shared with the catalogue on one
    // of them would show up.
    const auto takeChords = [&]
    {
        return ChordList { chordNamed("C maj"), catalogue->getChordsWithRoot(c).front(),
                           scaleNamed("C Major scale")->getChordsForRoot(c).front(), search("Cmaj", 1).front() };
    };

    // These chords are taken before the changes and checked after them, together with a fresh set.
    const auto held = takeChords();
    EXPECT_EQ(search("Cmaj", 1, 5).front()->getMidiPitches(), (Pitches { 84, 88, 91 }));

    for (const auto& chord : takeChords())
    {
        chord->setOctave(1);
        chord->transposeTo(2);
    }

    for (const auto& chords : { held, takeChords() })
        for (const auto& chord : chords)
            EXPECT_EQ(Chord(chord->getVoicing(), chord->getOctave()).getMidiPitches(), (Pitches { 60, 64, 67 }));

    catalogue->getRestChord()->setOctave(1);
    EXPECT_EQ(catalogue->getRestChord()->getOctave(), 3);
}

TEST(ChordSearch, ListsMatchesRootByRootUpToTheMaximum)
{
    // The maximum does not apply everywhere: with 0 the query "Em" still returns one chord, and a
    // bare root returns all 253 of its chords. Without a root, the matches for C come before those
    // for C#.
    EXPECT_EQ(describe(search("Db min7", 2)), "C# min7, C# min7(b5)");
    EXPECT_EQ(describe(search("sus4", 3)), "C sus4, C sus4 b9 #11, C# sus4");
    EXPECT_EQ(describe(search("Em", 0)), "E min");
    EXPECT_EQ(search("F#", 5).size(), 253u);
    EXPECT_TRUE(search("", 5).empty());
    EXPECT_TRUE(search("Cxyz", 5).empty());
}
} // namespace Orvanta::Core::MusicTheory
