/*
 * Checks the rows that are derived from the browse scale, the destination scale and the chosen
 * section. Each test changes one of these inputs and reads the affected rows, with expected chords
 * that follow from the scale degrees. Timing matters as well: updates can be held back while
 * another page is shown, or wait for the message loop when a parameter is set from another thread.
 */
#include "state/create/CreatePage.h"

#include <thread>

namespace Orvanta::State
{
using Progression = Manager::ProgressionRow;
using Secondary = Manager::SecondaryScaleRow;

TEST(ScaleRows, FollowTheBrowseScaleOutsideTheUndoHistory)
{
    CreatePage page;
    // This chord, the played chord and the mark below all belong to the old scale and have to be
    // gone after the change.
    page.rows().fillMediantRow(1, chordNamed("C maj"));
    page.rows().addLastPlayedChord(chordNamed("C maj"));
    page.create().setMediantsSelectedRow(0, 3);

    page.selectScale("D Dorian mode");
    page.create().setSelectedModalVoicing(4);

    EXPECT_EQ(describeRow(page.rows().getMediantTrack(0)), "D min, E min, F maj, G maj, A min, B dim, C maj");
    EXPECT_EQ(countClips(page.rows().getMediantTrack(1)), 0u);
    EXPECT_EQ(countClips(page.rows().getMediantTrack(Manager::lastPlayedRow)), 0u);
    EXPECT_EQ(page.create().getMediantsSelectedRow(0), Create::noMark);
    EXPECT_EQ(keysIn(page.rows().getModalInterchangeTrack(0), 0), (Keys { 50, 53, 57, 60 }));
    EXPECT_EQ(keysIn(page.rows().getModalInterchangeTrack(6), 0), (Keys { 50, 54, 57, 61 }));
    EXPECT_EQ(keysIn(page.rows().getColoursTrack(0), 1), (Keys { 52, 55, 59, 62 }));
    // Rows that follow a scale leave no undo step, so undo cannot take back a mere refill.
    EXPECT_FALSE(page->getUndoManager().canUndo());
}

TEST(ScaleRows, OnlyThePathwayFollowsWhileAnotherPageIsShown)
{
    CreatePage page;
    page.selectDestination("F# Major scale");
    page.set(ParameterIds::mainTabs, 0);

    page.selectScale("E Major scale");
    page.selectScale("B Major scale");

    // The pathway already counts its pages for the new scale, while the mediant row below still
    // holds C major.
    EXPECT_EQ(page.create().getNumModPathwayPages(), 24);
    EXPECT_EQ(keysIn(page.rows().getMediantTrack(0), 0), (Keys { 48, 52, 55 }));

    page.rows().applyPendingBrowseScale();
    // B, D sharp and F sharp: the last scale chosen is the one applied, and E major, chosen in
    // between, leaves no trace.
    EXPECT_EQ(keysIn(page.rows().getMediantTrack(0), 0), (Keys { 59, 63, 66 }));

    page.rows().addLastPlayedChord(chordNamed("C maj"));
    // Nothing is pending any more. A needless refill would empty the row of played chords, as a
    // change of scale does.
    page.rows().applyPendingBrowseScale();
    EXPECT_EQ(countClips(page.rows().getMediantTrack(Manager::lastPlayedRow)), 1u);
}

TEST(ScaleRows, ShowOnePageOfTheModulationPathway)
{
    CreatePage page;
    const auto pathway = page.rows().getProgressionTrack(Progression::modulationPathway);

    page.selectDestination("F Major scale");
    ASSERT_EQ(page.create().getNumModPathwayPages(), 24);
    std::set<std::string> pages;

    for (int index = 0; index < 24; ++index)
    {
        page.create().setSelectedModPathwayPage(index);
        pages.insert(describeRow(pathway));
        // The fifth slot is B flat major on each page; what sets the pages apart lies in the other
        // slots.
        EXPECT_EQ(keysIn(pathway, 4), (Keys { 58, 62, 65 }));
    }

    EXPECT_EQ(pages.size(), 24u);

    page.selectDestination("F# Major scale");
    EXPECT_EQ(page.create().getNumModPathwayPages(), 1);
    // Page 23 was selected before, which the single page of this destination does not have, so the
    // selection falls back to 0.
    EXPECT_EQ(page.create().getSelectedModPathwayPage(), 0);
    EXPECT_EQ(describeRow(pathway), "D maj, B maj, G# min, C# 7");
    EXPECT_EQ(render(page.rows().getSecondaryScaleTrack(Secondary::modulationPathway)), render(pathway));

    page.selectDestination("D Dorian mode");
    EXPECT_EQ(page.create().getNumModPathwayPages(), 0);
    EXPECT_EQ(countClips(pathway), 0u);
}

TEST(ScaleRows, CarryTheChosenSectionIntoTheDestination)
{
    CreatePage page;
    const auto carried = page.rows().getProgressionTrack(Progression::scaleChords);
    page.addChords({ Testing::cMajor, Testing::gMajor });
    page.addToRow(page.rows().getSketchTrack(1), "A min", 0);

    page.selectDestination("D Minor scale");
    // Chords are carried by degree: C and G are the first and fifth of C major, which in D minor
    // are D minor and A minor.
    EXPECT_EQ(describeRow(carried), "D min, A min");

    page.set(ParameterIds::sectionCTrackSelection, 2);
    // The value 2 selects the sketch at index 1, as 0 is the main track. Its A minor is the sixth
    // degree of C major and becomes the sixth of D minor, written A sharp.
    EXPECT_EQ(describeRow(carried), "A# maj");
    EXPECT_EQ(uidOf(page.rows().getProgressionTrack(Progression::sectionC)), uidOf(page.rows().getSketchTrack(1)));
    EXPECT_EQ(page->getSectionCIndex(uidOf(page.rows().getSketchTrack(6))), 7);

    std::thread([&] { page->getParameterManager().setValue(ParameterIds::sectionCTrackSelection, 3.0f); }).join();
    // The other thread has finished, yet the row still shows its old chord: the update waits for
    // the message loop. Once that is pumped, the empty sketch at index 2 empties the row.
    EXPECT_EQ(countClips(carried), 1u);
    EXPECT_TRUE(Testing::pumpUntil([&] { return countClips(carried) == 0; }));
}

TEST(ScaleRows, CarryTheSectionFromTheNewBrowseScaleWhenItChanges)
{
    CreatePage page;
    const auto carried = page.rows().getProgressionTrack(Progression::scaleChords);
    page.addChords({ Testing::cMajor, Testing::gMajor });
    page.selectDestination("D Minor scale");
    ASSERT_EQ(describeRow(carried), "D min, A min");

    // From A minor, C and G are its third and its seventh.
    page.selectScale("A Minor scale");
    EXPECT_EQ(describeRow(carried), "F maj, C maj");
    EXPECT_GT(countClips(page.rows().getSecondaryScaleTrack(Secondary::destination)), 0u);
}

TEST(ScaleRows, LeadIntoTheChosenDegreeOfTheDestination)
{
    CreatePage page;
    const auto rowOf = [&](Secondary type) { return page.rows().getSecondaryScaleTrack(type); };

    page.selectDestination("G Major scale");
    EXPECT_EQ(countClips(rowOf(Secondary::destination)), 0u) << "the main track is empty";

    page.addChords({ Testing::cMajor });
    page.set(ParameterIds::secondaryScaleVoicing, 1);
    page.selectDestination("G Major scale");
    page.create().setSelectedSecScaleIndex(1);
    // G major has degrees 0 to 6, so 7 is ignored and degree 1, which is A, stays chosen.
    page.create().setSelectedSecScaleIndex(7);

    EXPECT_EQ(keysIn(rowOf(Secondary::destination), 0), (Keys { 43, 47, 50, 54 }));
    // Both rows lead to A: B minor seventh is its second degree and E seventh its fifth.
    EXPECT_EQ(describeRow(rowOf(Secondary::preDominant)), "B min7");
    EXPECT_EQ(describeRow(rowOf(Secondary::dominant)), "E 7");
    EXPECT_EQ(keysIn(rowOf(Secondary::dominant), 0), (Keys { 52, 56, 59, 62 }));
}

TEST(ScaleRows, MoveIntoTheSlotsOfANewChordDuration)
{
    CreatePage page;
    const auto sketch = page.rows().getSketchTrack(0);
    page.addToRow(sketch, "C maj", 0);
    page.addToRow(sketch, "G maj", 2);

    constexpr int twoBeats = 2;
    page.set(ParameterIds::chordDuration, twoBeats);

    const auto half = bar / 2;
    // Clips keep their slot, not their time: the chord in slot 2 moves from two bars to 2 * half,
    // which is one bar, and the gap in slot 1 remains.
    EXPECT_EQ(render(sketch), (Testing::PlayedNotes { { 0, 60, half },
                                                      { 0, 64, half },
                                                      { 0, 67, half },
                                                      { bar, 67, half },
                                                      { bar, 71, half },
                                                      { bar, 74, half } }));
    EXPECT_EQ(page.rows().getExploreTrack().lock()->getMasterTrack()->getEndTime(), 16 * half);
    EXPECT_EQ(page.rows().getModalInterchangeTrack(3).lock()->getMasterTrack()->getEndTime(), 7 * half);
    EXPECT_FALSE(page->getUndoManager().canUndo());
}
} // namespace Orvanta::State
