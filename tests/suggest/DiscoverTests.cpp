/*
 * Checks which chords the Discover list offers under each filter, how its sources are merged, and
 * how the offers are voiced. Some tests go through the panel: they choose a clip, set the filter,
 * tick, and read the list. Others ask the model directly with a scale and a chord, or call its
 * static functions with lists built by hand. chordsOn, pick and join build those lists, so the
 * expected order can be written as positions in the input.
 */
#include "SuggestPanel.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/analysis/ChordRelations.h"

namespace Orvanta::Suggest
{
namespace
{
using namespace Core::MusicTheory;
using Filter = Model::DiscoverFilter;

// Only stores the filter as a number. A test that reads panel.discover() has to tick afterwards,
// whereas computeDiscoverChords follows the setting without a tick.
void setFilter(SuggestPanel& panel, Filter filter)
{
    panel.set(Ids::suggestDiscoverFilter, static_cast<int>(filter));
}

/** Chords of distinct names: the first `count` types on a root. */
ChordList chordsOn(const char* root, std::size_t count)
{
    // The list is a copy, so cutting it leaves the source alone. The count must not exceed the
    // number of types on the root, as resize would fill the rest with null chords.
    auto chords = ChordsData::getInstance()->getChordsWithRoot(noteNamed(root));
    chords.resize(count);
    return chords;
}

// Positions start at 1, so 1 picks chords[0]; 0 is not a valid position.
ChordList pick(const ChordList& chords, std::initializer_list<std::size_t> positionsFromOne)
{
    ChordList picked;

    for (const auto position : positionsFromOne)
        picked.push_back(chords[position - 1]);

    return picked;
}

// Keeps order and repeats, which lets one case below put the same chord into two sources.
ChordList join(std::initializer_list<ChordList> lists)
{
    ChordList joined;

    for (const auto& list : lists)
        joined.insert(joined.end(), list.begin(), list.end());

    return joined;
}

TEST(Discover, DiatonicOffersOnlyChordsOfTheScaleAndBorrowedOnlyChordsWithANoteOutside)
{
    SuggestPanel panel;
    panel.select(panel.clips[0]);
    const auto cMajor = scaleNamed("C Major scale");

    setFilter(panel, Filter::diatonic);
    panel.tick();
    const auto diatonic = panel.discover();

    setFilter(panel, Filter::borrowed);
    panel.tick();
    const auto borrowed = panel.discover();

    // Empty lists would pass both loops without checking a single chord, so they are ruled out
    // first.
    ASSERT_FALSE(diatonic.empty());
    ASSERT_FALSE(borrowed.empty());

    for (const auto& chord : diatonic)
        EXPECT_TRUE(cMajor->containsChord(chord)) << describe(chord);

    for (const auto& chord : borrowed)
        EXPECT_GT(countNotesOutsideScale(chord, cMajor), 0) << describe(chord);
}

TEST(Discover, AllAndAdventurousOfferAtMostSixteenAndAllNoNameTwice)
{
    SuggestPanel panel;
    panel.select(panel.clips[2]);

    for (const auto filter : { Filter::all, Filter::adventurous })
    {
        setFilter(panel, filter);
        panel.tick();

        const auto chords =
            panel.model().computeDiscoverChords(scaleNamed("C Major scale"), panel.chordOf(panel.clips[2]));
        EXPECT_FALSE(chords.empty()) << static_cast<int>(filter);
        EXPECT_LE(chords.size(), 16u) << static_cast<int>(filter);
    }

    setFilter(panel, Filter::all);
    // The insert reports false for a name already in the set. Names are taken in the scale, since
    // that decides their spelling.
    std::set<juce::String> names;

    for (const auto& chord : panel.model().computeDiscoverChords(scaleNamed("C Major scale"), chordNamed("A min")))
        EXPECT_TRUE(names.insert(chord->getName(scaleNamed("C Major scale"))).second) << describe(chord);
}

TEST(Discover, AllTakesFiveOfEachSourceAndFillsUpWithWhatWasLeft)
{
    // Each source has a root of its own, so names clash only where a case reuses a chord on
    // purpose.
    const auto d = chordsOn("C", 8);
    const auto b = chordsOn("D", 12);
    const auto l1 = chordsOn("E", 3), l2 = chordsOn("F", 3), l3 = chordsOn("G", 3);
    const auto cMajor = scaleNamed("C Major scale");

    // The limit of 16 splits into 5 diatonic, 5 borrowed and 6 library chords, the last taken in
    // turn from the three lists. With only 2 diatonic chords, borrowed ones fill the gap of 3 at
    // once: 2 + 8 + 6. With only 2 from the library, the 4 free places come at the end, as
    // borrowed 6 to 8 and then diatonic 6. In the last case the repeated names are dropped and
    // only 3 chords remain.
    const struct
    {
        const char* description;
        ChordList diatonic, borrowed;
        LibrarySuggestionLists library;
        ChordList expected;
    } cases[] {
        { "plenty of each",
          d,
          pick(b, { 1, 2, 3, 4, 5, 6, 7, 8 }),
          { l1, l2, l3 },
          join({ pick(d, { 1, 2, 3, 4, 5 }),
                 pick(b, { 1, 2, 3, 4, 5 }),
                 { l1[0], l2[0], l3[0], l1[1], l2[1], l3[1] } }) },
        { "few diatonic",
          pick(d, { 1, 2 }),
          b,
          { l1, l2, l3 },
          join({ pick(d, { 1, 2 }),
                 pick(b, { 1, 2, 3, 4, 5, 6, 7, 8 }),
                 { l1[0], l2[0], l3[0], l1[1], l2[1], l3[1] } }) },
        { "little from the library",
          d,
          pick(b, { 1, 2, 3, 4, 5, 6, 7, 8 }),
          { { l1[0] }, { l2[0] }, {} },
          join({ pick(d, { 1, 2, 3, 4, 5 }),
                 pick(b, { 1, 2, 3, 4, 5 }),
                 { l1[0], l2[0] },
                 pick(b, { 6, 7, 8 }),
                 pick(d, { 6 }) }) },
        { "a name twice",
          pick(d, { 1, 2 }),
          join({ pick(d, { 2 }), pick(b, { 1 }) }),
          { { d[0] }, {}, {} },
          join({ pick(d, { 1, 2 }), pick(b, { 1 }) }) },
    };

    for (const auto& [description, diatonic, borrowed, library, expected] : cases)
        EXPECT_EQ(describe(Model::mergeAllCandidates(diatonic, borrowed, library, cMajor)), describe(expected))
            << description;
}

TEST(Discover, EveryFilterOffersChordsForEachDiatonicTriadOfCMajorAndAMinor)
{
    SuggestPanel panel;

    for (const auto* scaleName : { "C Major scale", "A Minor scale" })
    {
        const auto scale = scaleNamed(scaleName);

        for (const auto& root : scale->getNotes())
        {
            const auto triad = scale->getDiatonicChord(root, 3, defaultOctave);
            // Stops the test here, because the triad is used by the model and by the failure
            // message below.
            ASSERT_NE(triad, nullptr);

            for (const auto filter : { Filter::all, Filter::diatonic, Filter::borrowed, Filter::adventurous })
            {
                setFilter(panel, filter);
                EXPECT_FALSE(panel.model().computeDiscoverChords(scale, triad).empty())
                    << scaleName << ", " << describe(triad) << ", filter " << static_cast<int>(filter);
            }
        }
    }
}

TEST(Discover, FallsBackToTheTriadAndThenToTheNearestDegree)
{
    SuggestPanel panel;
    const auto cMajor = scaleNamed("C Major scale");
    const auto& statistics = panel->getChordSetLibrary().getChordStatistics();

    // Neither has been seen in the library, and C# is no degree of C major.
    const auto rare = chordNamed("C 7 b9 #9 b13");
    const auto offKey = chordNamed("C# 7 b9 #9 b13");
    // These two checks secure the premise: if the library had candidates for the rare chord, the
    // cases below would not reach the fallback.
    ASSERT_TRUE(statistics.getCandidateChords(rare, cMajor, 20, ChordStatistics::Mode::outsideScale).empty());
    ASSERT_TRUE(statistics.getCandidateChords(rare, cMajor, 20).empty());

    const struct
    {
        Filter filter;
        ChordPtr chord;
        ChordPtr standIn;
    } cases[] {
        { Filter::borrowed, rare, chordNamed("C maj") },
        { Filter::diatonic, rare, chordNamed("C maj") },
        { Filter::diatonic, offKey, chordNamed("C maj") },
        { Filter::all, nullptr, scaleNamed("C Major scale")->getChordsForRoot(noteNamed("C")).front() },
    };

    for (const auto& [filter, chord, standIn] : cases)
    {
        setFilter(panel, filter);
        const auto expected = describe(panel.model().computeDiscoverChords(cMajor, standIn));

        // Without this, two empty lists would count as a match.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(describe(panel.model().computeDiscoverChords(cMajor, chord)), expected) << describe(chord);
    }

    // A rest is not treated like a missing chord: it gets no offers at all.
    EXPECT_TRUE(panel.model().computeDiscoverChords(cMajor, identified({})).empty()) << "a rest";
}

TEST(Discover, VoicesTheCandidatesAsTheCurrentChordIsVoiced)
{
    SuggestPanel panel;
    // C major with G at the bottom. The major triads offered must likewise have their fifth, root
    // + 7, in the bass; pitch classes are compared because the octave may differ.
    const auto withFifthInBass = identified({ 67, 72, 76 });
    auto majorTriads = 0;

    for (const auto& chord : panel.model().computeDiscoverChords(scaleNamed("C Major scale"), withFifthInBass))
    {
        EXPECT_EQ(chord->getVoicing()->getSource(), Voicing::Source::detection) << describe(chord);

        if (chord->getType()->getName() == "maj")
        {
            ++majorTriads;
            EXPECT_EQ(pitchClassOf(chord->getMidiPitches().front()), pitchClassOf(chord->getRoot()->getPitch() + 7))
                << describe(chord);
        }
    }

    // The check on the bass runs for major triads only, so at least one must have been seen.
    EXPECT_GT(majorTriads, 0);
}

TEST(Discover, MinimalMovementKeepsCommonTonesAndMergesVoicesThatMeet)
{
    // In the first case 60 stays and 64 rises to 65. The 67 is two semitones from both 65 and 69,
    // and the tie goes to the lower pitch class, F, so two voices meet on 65 and the result has
    // two notes. In the second case 59 and 62 meet on 60 in the same way.
    const struct
    {
        Pitches current;
        const char* candidate;
        Pitches result;
    } cases[] {
        { { 60, 64, 67 }, "F maj", { 60, 65 } },
        { { 59, 62, 65 }, "C maj", { 60, 64 } },
    };

    for (const auto& [current, candidate, result] : cases)
    {
        // Revoicing changes the chord in place, so it works on a copy and not on the chord that
        // was looked up.
        const auto moved = std::make_shared<Chord>(*chordNamed(candidate));
        Model::revoiceWithMinimalMovement(identified(current), moved);

        EXPECT_EQ(moved->getMidiPitches(), result) << candidate;
        EXPECT_EQ(describe(moved), candidate) << "the chord keeps its name";
    }
}

TEST(Discover, NeverChangesTheCurrentChord)
{
    SuggestPanel panel;
    panel.select(panel.clips[1]);
    panel.set(Ids::suggestMinimizeMovement, 1);
    // A copy of the pitches taken before the first tick, so that later changes to the chord would
    // show. Minimal movement is switched on because that setting revoices chords.
    const auto pitches = panel.chordOf(panel.clips[1])->getMidiPitches();

    for (const auto filter : { Filter::all, Filter::diatonic, Filter::borrowed, Filter::adventurous })
    {
        setFilter(panel, filter);
        panel.tick();
        EXPECT_EQ(panel.chordOf(panel.clips[1])->getMidiPitches(), pitches) << static_cast<int>(filter);
        EXPECT_EQ(panel.model().getCurrentChord()->getMidiPitches(), pitches) << static_cast<int>(filter);
    }
}
} // namespace
} // namespace Orvanta::Suggest
