/*
 * Checks how scales are ranked against notes and chords. Each test feeds an analyser through
 * setNotes or setChords, runs one of its analyses and compares the ranked scales as text. The
 * analysis can run in one call or in steps begun by beginAnalysis, and both have to end in the
 * same order.
 */
#include "TheoryTesting.h"
#include "core/music_theory/analysis/ScaleAnalyser.h"

namespace Orvanta::Core::MusicTheory
{
namespace
{
ScaleList rankedScales(const ScaleAnalyser& analyser)
{
    const auto results = analyser.getResults();
    ScaleList scales;

    for (const auto& result : *results)
        scales.push_back(result.scale);

    return scales;
}

NoteList notesOf(const Pitches& pitches)
{
    return NotesData::getInstance()->getNotesOfPitches(pitches, Repeats::keep);
}
} // namespace

TEST(ScaleAnalyser, RanksNotesByFitThenByTonicAndFifth)
{
    ScaleAnalyser analyser;
    analyser.setNotes(notesOf({ 0, 4, 7 }));
    analyser.analyse();

    // All five scales contain C, E and G, so fit alone ties them and the order shown comes from
    // the later criteria.
    EXPECT_EQ(describe(rankedScales(analyser), 5),
              "C Major scale, E Minor scale, G Major scale, A Minor scale, F Major scale");
}

TEST(ScaleAnalyser, RanksTheSameInStepsAsAtOnce)
{
    const auto chords =
        ChordList { chordNamed("A min"), chordNamed("C maj"), chordNamed("E maj"), chordNamed("D min") };
    ScaleAnalyser atOnce, inSteps;
    atOnce.setChords(chords);
    atOnce.analyse();

    // The first run is overtaken by a second with more chords, which starts over with them.
    inSteps.setChords({ chordNamed("F maj") });
    inSteps.beginAnalysis();
    EXPECT_FALSE(inSteps.continueAnalysis({}));
    inSteps.clear();
    inSteps.setChords(chords);
    inSteps.beginAnalysis();

    // A step without time scores one scale.
    std::size_t steps = 1;

    // Counts the calls that return false; the initial 1 stands for the last call, which returns
    // true. The total therefore equals the number of scales.
    while (!inSteps.continueAnalysis({}))
        ++steps;

    EXPECT_EQ(steps, ScalesData::getInstance()->getAllScales().size());
    EXPECT_EQ(describe(rankedScales(inSteps)), describe(rankedScales(atOnce)));
    EXPECT_TRUE(inSteps.continueAnalysis({}));
}

TEST(ScaleAnalyser, PutsTheScalesOnASingleNoteFirst)
{
    ScaleAnalyser analyser;
    analyser.setNotes({ noteNamed("D") });
    analyser.analyse();
    const auto scales = rankedScales(analyser);

    EXPECT_EQ(describe(scales.at(4)), "D Mixolydian mode");
    // There are 77 scale types and each one built on D contains D, so indices 0 to 76 belong to D
    // and index 77 is the first on its fifth, A.
    EXPECT_EQ(scales.at(76)->getRoot(), noteNamed("D"));
    EXPECT_EQ(scales.at(77)->getRoot(), noteNamed("A"));
}

TEST(ScaleAnalyser, TheFirstChordDecidesBetweenRelativeKeys)
{
    const auto bestMode = [](ChordList chords)
    {
        ScaleAnalyser analyser;
        analyser.setChords(std::move(chords));
        analyser.findBestMode();
        return describe(rankedScales(analyser));
    };

    const auto c = chordNamed("C maj"), am = chordNamed("A min"), f = chordNamed("F maj"), g = chordNamed("G maj");

    // C Major and A Minor share their notes, and A min even sounds twice here, yet the opening C
    // maj wins.
    EXPECT_EQ(bestMode({ c, am, am, f, g }), "C Major scale");
    EXPECT_EQ(bestMode({ am, c, c, f, g }), "A Minor scale");
    // With a lone note in front, C maj no longer opens the list, and the result turns to A Minor,
    // whose chord comes twice.
    EXPECT_EQ(bestMode({ identified({ 60 }), c, am, am, f, g }), "A Minor scale");
    EXPECT_EQ(bestMode({ identified({}), nullptr }), "");
}

TEST(ScaleAnalyser, ModeAnalysisKeepsToTheFourModalFamilies)
{
    ScaleAnalyser analyser;
    analyser.setNotes(NotesData::getInstance()->getNotes());
    analyser.analyseModes();
    // Four families of seven modes on twelve roots make 336 results.
    EXPECT_EQ(analyser.getResults()->size(), 4u * 7 * 12);

    analyser.setNotes(scaleNamed("C Major scale")->getNotes());
    analyser.findBestMode();
    EXPECT_EQ(describe(rankedScales(analyser)), "A Minor scale");
}

TEST(ScaleAnalyser, ChordsAddToTheNotesUntilItIsCleared)
{
    ScaleAnalyser analyser;
    analyser.setNotes({ noteNamed("C") });
    analyser.setChords({ chordNamed("D min"), identified({ 62 }) });
    analyser.analyse();
    // Keeps the results alive past clear(), which drops the analyser's own hold on them; the
    // checks at the end still read them.
    const auto held = analyser.getResults();

    analyser.clear();
    EXPECT_EQ(analyser.getResults(), nullptr);
    analyser.analyse();
    // After clear() the results are null until the next analysis, which with no input leaves an
    // empty list instead.
    EXPECT_TRUE(analyser.getResults()->empty());

    EXPECT_EQ(describe(held->front().matchedNotes), "C, D, F, A");
    EXPECT_EQ(describe(held->front().chordsInScale), "D min");
    // The lone D is no chord to count, so of the two entries just D min is considered.
    EXPECT_EQ(held->front().consideredChordCount, 1);
}
} // namespace Orvanta::Core::MusicTheory
