/*
 * Presses the buttons of the secondary scale tool as a user would and reads the results from its
 * four lanes of chords. The fixture sets up C major with two chords on the main track; chooseG()
 * then picks G as the destination and waits for the rows. Clips arrive through the message loop,
 * so the tests pump it before they read a lane. Chords are checked by the pitch class of their
 * lowest key, counted from C as 0.
 */
#include "ui/layout/create/modulation/SecondaryScaleComponent.h"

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
constexpr int gPitchClass = 7;

struct SecondaryScaleTest : testing::Test
{
    SecondaryScaleTest()
    {
        processor.set(ParameterIds::mainTabs, 1);
        processor->getBrowse().setSelectedScale(
            Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale")->getId());
        processor.addChords({ Testing::cMajor, Testing::aMinor });
        processor.settle();
    }

    /** Presses G on the circle and waits for the rows to show its chords. */
    void chooseG()
    {
        Testing::Ui::click(tool.getCircle().getMajorButton(gPitchClass));
        ASSERT_TRUE(Testing::pumpUntil(
            [this]
            {
                return destination().getNumClipComponents() == 7 && pathway().getNumClipComponents() > 0
                       && preDominant().getNumClipComponents() == 1 && dominant().getNumClipComponents() == 1;
            }));
    }

    Base::TrackComponent& pathway() { return tool.getPathwayRow().getStrip()->getLane(); }
    Base::TrackComponent& destination() { return tool.getDestinationRow().getStrip()->getLane(); }
    Base::TrackComponent& preDominant() { return tool.getPreDominantStrip()->getLane(); }
    Base::TrackComponent& dominant() { return tool.getDominantStrip()->getLane(); }

    // Needs a lane that holds a clip, hence the waits before it. The keys come sorted, so [0] is
    // the lowest.
    Testing::Keys firstOf(Base::TrackComponent& lane)
    {
        return Testing::ToolBench::keysOf(*lane.getClipComponent(0)->getClip());
    }

    // The tool refers to the processor and the bench to both, so they are built in this order and
    // destroyed in reverse.
    Testing::TestProcessor processor;
    SecondaryScaleComponent tool { *processor, &processor->getClipSelection() };
    Testing::ToolBench bench { *processor, tool };
};

TEST_F(SecondaryScaleTest, TheChordsOfGMajorWithTheTwoThatLeadIntoItsFirst)
{
    chooseG();
    EXPECT_EQ(tool.getDestinationCombo().getText(), "G Major scale");
    EXPECT_EQ(firstOf(destination())[0] % 12, gPitchClass);

    // Into G: A minor, then D major.
    EXPECT_EQ(firstOf(preDominant())[0] % 12, 9);
    // D lies seven semitones above G: (7 + 7) % 12 = 2.
    EXPECT_EQ(firstOf(dominant())[0] % 12, 2);

    Testing::saveOnToolBackground(tool, "secondary-scale");
}

TEST_F(SecondaryScaleTest, TheArrowsMoveTheLeadingChordsAlongTheDestinationWithinItsSevenChords)
{
    chooseG();
    EXPECT_EQ(tool.getPreDominantStrip()->getBounds(), juce::Rectangle<int>(426, 227, 80, 52));

    Testing::Ui::click(tool.getPreviousButton());
    EXPECT_EQ(processor->getCreate().getSelectedSecScaleIndex(), 0) << "already at the first chord";

    Testing::Ui::click(tool.getNextButton());
    EXPECT_EQ(tool.getSecScaleIndex(), 1);
    EXPECT_EQ(tool.getPreDominantStrip()->getBounds(), juce::Rectangle<int>(506, 227, 80, 52));
    EXPECT_EQ(tool.getDominantStrip()->getBounds(), juce::Rectangle<int>(506, 287, 80, 52));
    // The label is centred over the 80 wide strip, 506 - 10 = 496, and the arrows touch the
    // strip's sides: 462 + 44 = 506 and 506 + 80 = 586.
    EXPECT_EQ(tool.getSecondaryLabel().getBounds(), juce::Rectangle<int>(496, 200, 100, 29));
    EXPECT_EQ(tool.getPreviousButton().getBounds(), juce::Rectangle<int>(462, 231, 44, 44));
    EXPECT_EQ(tool.getNextButton().getBounds(), juce::Rectangle<int>(586, 231, 44, 44));
    ASSERT_TRUE(Testing::pumpUntil([this] { return dominant().getNumClipComponents() == 1; }));
    EXPECT_EQ(firstOf(dominant())[0] % 12, 4) << "E leads into A minor, the second chord of G";

    // From index 1, seven steps would reach 8; the tool stops at 6, the last of the seven chords.
    for (int step = 0; step < 7; ++step)
        Testing::Ui::click(tool.getNextButton());
    EXPECT_EQ(tool.getSecScaleIndex(), 6);
    EXPECT_EQ(tool.getNextButton().getX(), 426 + 80 * 6 + 80);
}

TEST_F(SecondaryScaleTest, ALargerChordSizeMakesTheRowsAgainOnlyWithADestination)
{
    auto& parameters = processor->getParameterManager();
    parameters.setValue(ParameterIds::secondaryScaleVoicing, 1.0f);
    processor.settle();
    EXPECT_EQ(destination().getNumClipComponents(), 0) << "nothing to make without a destination";

    chooseG();
    EXPECT_EQ(firstOf(destination()).size(), 4u) << "sevenths";

    // The value changes off the message thread, as automation may. After the join it is certainly
    // set, and the rows still have to catch up with it.
    std::thread automation([&] { parameters.setValue(ParameterIds::secondaryScaleVoicing, 0.0f); });
    automation.join();
    // The count is tested first, so firstOf() does not touch a lane that is empty while the rows
    // are remade.
    EXPECT_TRUE(Testing::pumpUntil(
        [this] { return destination().getNumClipComponents() == 7 && firstOf(destination()).size() == 3; }));
}

TEST_F(SecondaryScaleTest, AnEditOfTheMainTrackChoosesTheDestinationAgainOnlyWhileTheToolShows)
{
    chooseG();
    auto& create = processor->getCreate();

    // Choosing the destination again turns back to the first pathway.
    create.setSelectedModPathwayPage(2);
    // Page 2 is the marker: if it is still set after the edit, the destination was not chosen
    // again.
    tool.setVisible(false);
    processor.addChords({ Testing::gMajor });
    processor.settle();
    EXPECT_EQ(create.getSelectedModPathwayPage(), 2);

    tool.setVisible(true);
    processor.addChords({ Testing::gMajor });
    processor.settle();
    EXPECT_EQ(create.getSelectedModPathwayPage(), 0);
}

TEST_F(SecondaryScaleTest, AChordDraggedFromEachRowLandsOnTheMainTrack)
{
    chooseG();
    auto chords = bench.mainTrackChords();

    for (auto* lane : { &pathway(), &preDominant(), &dominant(), &destination() })
    {
        auto& cell = *lane->getClipComponent(0);
        // Read before the drag. The expected list grows by one each round, from the two chords of
        // the fixture to six, so each drop must land behind the earlier ones.
        chords.push_back(Testing::ToolBench::keysOf(*cell.getClip()));
        EXPECT_EQ(bench.dragToMainTrack(cell), chords);
        ASSERT_TRUE(Testing::pumpUntil([lane] { return lane->getNumClipComponents() > 0; }));
    }
}
} // namespace
} // namespace Orvanta::UI::Layout
