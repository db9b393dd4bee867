/*
 * Follows a key pressed on the progression tool's circle to the three rows beside it: the main
 * track on top, the chords of a pathway in the middle and the main track's chords moved to the new
 * key below. The press sets the destination in the Create state, and combo, stepper and rows take
 * it from there. The rows fill as the message loop runs, so chooseG() waits for them before a test
 * reads a cell. Further tests cover the choice of the track on top, a long song and the layout.
 */
#include "ui/layout/create/modulation/ProgressionComponent.h"

#include "ToolBench.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvanta::UI::Layout
{
namespace
{
// The circle's buttons are numbered by pitch class and not by their place on the circle, so G is
// 7, its semitones above C, and not step 1.
constexpr int gPitchClass = 7;

struct ProgressionTest : testing::Test
{
    ProgressionTest()
    {
        processor.set(ParameterIds::mainTabs, 1);
        processor->getBrowse().setSelectedScale(
            Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale")->getId());
        processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
        processor.settle();
    }

    /** Presses G on the circle and waits for the rows below to show the main track's three chords in G. */
    void chooseG()
    {
        Testing::Ui::click(tool.getCircle().getMajorButton(gPitchClass));
        // A failed ASSERT_TRUE leaves this helper alone, and the calling test goes on. The 3 has
        // to match the number of chords the constructor adds.
        ASSERT_TRUE(Testing::pumpUntil(
            [this] { return destination().getNumClipComponents() == 3 && pathway().getNumClipComponents() > 0; }));
    }

    Base::TrackComponent& pathway() { return tool.getPathwayRow().getStrip()->getLane(); }
    Base::TrackComponent& destination() { return tool.getDestinationRow().getStrip()->getLane(); }

    Testing::TestProcessor processor;
    ProgressionComponent tool { *processor, &processor->getClipSelection() };
    Testing::ToolBench bench { *processor, tool };
};

TEST_F(ProgressionTest, AKeyPressedOnTheCircleLeadsFromCMajorToIt)
{
    EXPECT_EQ(destination().getNumClipComponents(), 0);
    EXPECT_EQ(tool.getDestinationCombo().getText(), "None");

    chooseG();
    EXPECT_EQ(processor->getCreate().getSelectedDestinationScale()->getName(), "G Major scale");
    EXPECT_EQ(tool.getDestinationCombo().getText(), "G Major scale");
    EXPECT_EQ(Testing::ToolBench::keysOf(*destination().getClipComponent(0)->getClip())[0] % 12, gPitchClass)
        << "C major's first chord, moved to G major's";
    EXPECT_EQ(tool.getPathwaySlider().getText(), "1 / " + juce::String(processor->getCreate().getNumModPathwayPages()));
    EXPECT_TRUE(tool.getCircle().getMajorButton(gPitchClass).getToggleState());
    EXPECT_TRUE(tool.getCircle().getMajorButton(0).isHighlighted()) << "the Browse scale";

    // The next pathway replaces the chords of the middle row.
    const auto firstPathway = Testing::ToolBench::keysOf(*pathway().getClipComponent(0)->getClip());
    std::vector<Testing::Keys> pathways { firstPathway };
    for (int step = 0; step < 3; ++step)
    {
        Testing::Ui::click(tool.getPathwaySlider().getNextButton());
        // The row takes its new chords through the message loop; read before that, it could still
        // hold the last pathway's.
        Testing::pumpPendingMessages();
        pathways.push_back(Testing::ToolBench::keysOf(*pathway().getClipComponent(0)->getClip()));
    }
    EXPECT_EQ(processor->getCreate().getSelectedModPathwayPage(), 3);
    EXPECT_EQ(tool.getPathwaySlider().getText().upToFirstOccurrenceOf(" ", false, false), "4");
    // A set drops equal entries, so more than one left of the four means that at least two
    // pathways begin differently; neighbours may share a first chord.
    EXPECT_GT(std::set<Testing::Keys>(pathways.begin(), pathways.end()).size(), 1u) << "pathways that differ";
}

TEST_F(ProgressionTest, AChordDraggedFromEachRowLandsOnTheMainTrack)
{
    chooseG();
    auto& fromPathway = *pathway().getClipComponent(0);
    auto& fromDestination = *destination().getClipComponent(2);
    const auto pathwayKeys = Testing::ToolBench::keysOf(*fromPathway.getClip());
    const auto destinationKeys = Testing::ToolBench::keysOf(*fromDestination.getClip());

    // Grows with each drag, from 3 chords to 4 and then 5, so a lost or doubled chord shows up as
    // well as a wrong one.
    auto chords = bench.mainTrackChords();
    chords.push_back(pathwayKeys);
    EXPECT_EQ(bench.dragToMainTrack(fromPathway), chords);
    chords.push_back(destinationKeys);
    EXPECT_EQ(bench.dragToMainTrack(fromDestination), chords);

    // The tool's own top row is the main track.
    Testing::pumpPendingMessages();
    EXPECT_EQ(tool.getMainRowStrip(0)->getLane().getNumClipComponents(),
              static_cast<int>(bench.mainTrackChords().size()));
}

TEST_F(ProgressionTest, TheTopRowFollowsTheSectionChoiceAndTheSketchNames)
{
    auto& parameters = processor->getParameterManager();
    EXPECT_EQ(tool.getShownSlot(), 0);
    EXPECT_EQ(tool.getMainRowLabel().getText(), "Main Track Chords");
    EXPECT_TRUE(tool.getMainRowStrip(0)->isVisible());

    // Slot 0 is the main track and slot 3 the third sketch, while setSketchLabel() counts sketches
    // from 0, so index 2 below names slot 3.
    parameters.setValue(ParameterIds::sectionCTrackSelection, 3.0f);
    EXPECT_EQ(tool.getShownSlot(), 3);
    EXPECT_TRUE(tool.getMainRowStrip(3)->isVisible());
    EXPECT_FALSE(tool.getMainRowStrip(0)->isVisible());
    EXPECT_EQ(tool.getMainRowLabel().getText(), "Sketch 3");

    processor->getCreate().setSketchLabel(2, "Verse");
    EXPECT_EQ(tool.getMainRowLabel().getText(), "Verse");
    // Index 0 belongs to slot 1, which is hidden here; the name shows when that slot is chosen at
    // the end.
    processor->getCreate().setSketchLabel(0, "Intro");
    EXPECT_EQ(tool.getMainRowLabel().getText(), "Verse") << "another sketch's name";

    processor->getCreate().setSketchLabel(2, "");
    EXPECT_EQ(tool.getMainRowLabel().getText(), "Sketch 3") << "the choice's own text for an empty name";

    std::thread automation([&] { parameters.setValue(ParameterIds::sectionCTrackSelection, 1.0f); });
    automation.join();
    EXPECT_EQ(tool.getShownSlot(), 3) << "not before the message thread has it";
    EXPECT_TRUE(Testing::pumpUntil([this] { return tool.getShownSlot() == 1; }));
    EXPECT_EQ(tool.getMainRowLabel().getText(), "Intro");
}

TEST_F(ProgressionTest, ItsRowsOfTheWholeSongMakeCellsOnlyNearTheirView)
{
    // A long song: the top row shows all of it, and the destination row all of it moved to G.
    constexpr int numChords = 3 + 200;
    // The constructor has already added 3 of the 203 chords. chooseG() is not used here, as its
    // wait for exactly 3 cells does not fit a song of this length.
    processor.addChords(std::vector<Testing::Keys>(numChords - 3, Testing::cMajor));
    processor.settle();
    Testing::Ui::click(tool.getCircle().getMajorButton(gPitchClass));
    // Counts the track's clips and not the row's cells: the row makes cells near its view, so a
    // wait for 203 of them would run out.
    ASSERT_TRUE(Testing::pumpUntil(
        [this] { return destination().getTrack()->getClipUidsSortedByStart().size() == numChords; }));
    Testing::pumpPendingMessages();

    for (auto* lane : { &tool.getMainRowStrip(0)->getLane(), &destination() })
    {
        // The lower bound is needed too, as an empty row would pass the check for fewer than 203 /
        // 2 = 101.
        EXPECT_GT(lane->getNumClipComponents(), 0);
        EXPECT_LT(lane->getNumClipComponents(), numChords / 2) << "cells far beyond the view";
    }
}

TEST_F(ProgressionTest, ItsPartsSitWhereTheLayoutPutsThemBelowTheContentOffset)
{
    tool.setContentOffset(52);
    EXPECT_EQ(tool.getCircle().getBounds(), juce::Rectangle<int>(60, 52 + 73, 306, 306));
    EXPECT_EQ(tool.getMainRowStrip(0)->getBounds(), juce::Rectangle<int>(426, 52 + 70, 647, 60));
    EXPECT_EQ(tool.getPathwayRow().getStrip()->getBounds(), juce::Rectangle<int>(507, 52 + 203, 323, 60));
    EXPECT_EQ(tool.getDestinationRow().getBindToggle().getBounds(), juce::Rectangle<int>(1081, 52 + 339, 44, 44));
    EXPECT_EQ(tool.getPathwaySlider().getBounds(), juce::Rectangle<int>(637, 52 + 163, 86, 28));
    EXPECT_EQ(tool.getDestinationCombo().getBounds(), juce::Rectangle<int>(536, 52 + 294, 194, 31));

    // The speaker lets the circle sound its keys.
    const auto sound = processor.get(ParameterIds::circleOfFifthsSound);
    Testing::Ui::click(tool.getSoundToggle());
    EXPECT_NE(processor.get(ParameterIds::circleOfFifthsSound), sound);

    tool.setContentOffset(0);
    // A second click on the toggle puts the sound back as it was before chooseG() presses a key.
    Testing::Ui::click(tool.getSoundToggle());
    chooseG();
    Testing::saveOnToolBackground(tool, "progression");
}
} // namespace
} // namespace Orvanta::UI::Layout
