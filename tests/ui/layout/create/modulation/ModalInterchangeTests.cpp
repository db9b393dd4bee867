/*
 * Runs a modal interchange tool on a test processor and checks the chords it lays out, a row per
 * mode of the scale chosen in Browse. The radios choose how many notes the chords have: a click
 * sets a parameter, the Create state takes the chord size from it, and the rows and captions
 * follow. The tests enter that path by a click, by a parameter set on another thread or by the
 * state itself, and read the result at the far end.
 */
#include "ui/layout/create/modulation/ModalInterchangeComponent.h"

#include "ToolBench.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "state/generators/ModalInterchange.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "ui/style/Palette.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvanta::UI::Layout
{
namespace
{
using Testing::Keys;

struct ModalInterchangeTest : testing::Test
{
    // The members below are built before this body runs, so the tool exists already when the tab
    // and the scale are set, and it has to take the scale as a change.
    ModalInterchangeTest()
    {
        processor.set(ParameterIds::mainTabs, 1);
        chooseScale("C Major scale");
    }

    void chooseScale(const juce::String& name)
    {
        processor->getBrowse().setSelectedScale(Core::MusicTheory::ScalesData::getInstance()->getScale(name)->getId());
        processor.settle();
    }

    Base::TrackComponent& lane(int row) { return tool.getRow(row).getStrip()->getLane(); }

    Keys firstChordOf(int row) { return Testing::ToolBench::keysOf(*lane(row).getClipComponent(0)->getClip()); }

    // The order of these three matters: the tool and the bench are built from the processor, and
    // being declared after it they are destroyed before it.
    Testing::TestProcessor processor;
    ModalInterchangeComponent tool { *processor, &processor->getClipSelection() };
    Testing::ToolBench bench { *processor, tool };
};

TEST_F(ModalInterchangeTest, ShowsARowOfChordsForEachModeOfCMajor)
{
    const std::array modes { "Major", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Minor", "Locrian" };

    for (int row = 0; row < ModalInterchangeComponent::numRows; ++row)
    {
        EXPECT_EQ(tool.getModeLabel(row).getText(), modes[(size_t)row]) << row;
        EXPECT_EQ(lane(row).getNumClipComponents(), 7) << row;
        EXPECT_EQ(tool.getRow(row).getStrip()->getBounds(), juce::Rectangle<int>(346, 22 + 62 * row, 566, 60));
        EXPECT_EQ(tool.getRow(row).getBindToggle().getBounds(), juce::Rectangle<int>(919, 22 + 62 * row, 44, 44));
    }

    // Each row is on C: major, then Dorian's C minor, and so on.
    EXPECT_EQ(firstChordOf(0)[0] % 12, 0);
    EXPECT_EQ(firstChordOf(1)[1] - firstChordOf(1)[0], 3) << "Dorian begins on a minor chord";

    tool.setContentOffset(52);
    EXPECT_EQ(tool.getRow(2).getStrip()->getY(), 52 + 22 + 124);
    EXPECT_EQ(tool.getRadio(1).getBounds(), juce::Rectangle<int>(108, 52 + 194, 20, 20));

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(tool, "modal-interchange", scale);
}

TEST_F(ModalInterchangeTest, ARadioChoosesTheSizeOfTheChordsAndLightsItsCaption)
{
    for (int index = 0; index < ModalInterchangeComponent::numChordTypes; ++index)
        EXPECT_EQ(tool.getRadioLabel(index).findColour(juce::Label::textColourId), Style::Palette::whiteAt45)
            << "all captions start dim, also that of the radio that is on";
    EXPECT_TRUE(tool.getRadio(0).getToggleState());

    // A radio's index is the value of the parameter, and its chords have index + 3 notes: radio 1
    // gives 4 and radio 4 gives 7.
    Testing::Ui::click(tool.getRadio(1));
    EXPECT_EQ(processor.get(ParameterIds::modalInterchangeVoicing), 1.0f);
    EXPECT_EQ(firstChordOf(0).size(), 4u) << "sevenths";
    EXPECT_EQ(tool.getRadioLabel(1).findColour(juce::Label::textColourId), Style::Palette::whiteAt90);

    Testing::Ui::click(tool.getRadio(4));
    EXPECT_EQ(firstChordOf(3).size(), 7u) << "thirteenths";
    EXPECT_EQ(tool.getRadioLabel(4).findColour(juce::Label::textColourId), Style::Palette::whiteAt90);
    EXPECT_EQ(tool.getRadioLabel(1).findColour(juce::Label::textColourId), Style::Palette::whiteAt45);

    // The caption over the radio's right half takes the click for it.
    Testing::Ui::click(tool, tool.getRadioLabel(2).getBounds().getCentre());
    EXPECT_EQ(processor.get(ParameterIds::modalInterchangeVoicing), 2.0f);
    EXPECT_TRUE(tool.getRadio(2).getToggleState());
    EXPECT_EQ(tool.getRadioLabel(2).findColour(juce::Label::textColourId), Style::Palette::whiteAt90);
    // Turns radio 4 on again, so that the next click meets a radio that is already on.
    Testing::Ui::click(tool.getRadio(4));

    // The radio that is on stays on, bright, and sets the same value.
    Testing::Ui::click(tool.getRadio(4));
    EXPECT_TRUE(tool.getRadio(4).getToggleState());
    EXPECT_EQ(processor.get(ParameterIds::modalInterchangeVoicing), 4.0f);
    EXPECT_EQ(tool.getRadioLabel(4).findColour(juce::Label::textColourId), Style::Palette::whiteAt90);
}

TEST_F(ModalInterchangeTest, AVoicingFromAnotherThreadReachesTheRowsOnTheMessageThread)
{
    std::thread automation([this]
                           { processor->getParameterManager().setValue(ParameterIds::modalInterchangeVoicing, 2.0f); });
    automation.join();

    // The value is set once the thread is joined, but the test itself occupies the message thread,
    // so the loop has to be pumped before the change arrives. Value 2 becomes a chord size of 2 +
    // 3 = 5.
    EXPECT_TRUE(Testing::pumpUntil([this] { return processor->getCreate().getSelectedModalVoicing() == 5; }));
    EXPECT_EQ(firstChordOf(0).size(), 5u);
}

TEST_F(ModalInterchangeTest, AToolMadeAfterTheSizeWasChosenBuildsItsRowsInThatSize)
{
    // As after a restored song, whose parameter comes back while the rows start as triads.
    processor->getParameterManager().setValue(ParameterIds::modalInterchangeVoicing, 1.0f);
    processor.settle();
    // The parameter now says four notes and the state three. Settling before this step keeps a
    // pending parameter change from putting the state back to 4 afterwards.
    processor->getCreate().setSelectedModalVoicing(3);
    ASSERT_EQ(firstChordOf(0).size(), 3u);

    ModalInterchangeComponent reopened { *processor, &processor->getClipSelection() };
    EXPECT_TRUE(reopened.getRadio(1).getToggleState());
    EXPECT_EQ(processor->getCreate().getSelectedModalVoicing(), 4);
    // firstChordOf() reads the fixture's own tool, so this also shows that the size corrected by
    // the new tool reaches rows that existed before it.
    EXPECT_EQ(firstChordOf(0).size(), 4u) << "the rows hold what the radio says";
}

TEST_F(ModalInterchangeTest, AFamilyOfFewerModesLeavesTheLowerCaptionsEmpty)
{
    chooseScale("C Major Pentatonic scale");
    const auto names = State::Utils::getScaleAndModeNames(processor->getBrowse().getSelectedScale());
    ASSERT_LT(names.size(), 7);

    for (int row = 0; row < ModalInterchangeComponent::numRows; ++row)
        EXPECT_EQ(tool.getModeLabel(row).getText(), names[row]) << row;
    EXPECT_EQ(tool.getModeLabel(6).getText(), "");

    // Calls the listener directly with no scale; Browse still holds the pentatonic.
    tool.selectedScaleChanged(nullptr);
    for (int row = 0; row < ModalInterchangeComponent::numRows; ++row)
        EXPECT_EQ(tool.getModeLabel(row).getText(), "") << row;
}

TEST_F(ModalInterchangeTest, AChordDraggedFromARowLandsOnTheMainTrack)
{
    auto& cell = *lane(3).getClipComponent(2);
    const auto keys = Testing::ToolBench::keysOf(*cell.getClip());

    // The fixture puts no chords on the main track, so the dragged chord must be the only one
    // there.
    EXPECT_THAT(bench.dragToMainTrack(cell), testing::ElementsAre(keys));
    EXPECT_EQ(lane(3).getNumClipComponents(), 7) << "the row keeps its chord";
}
} // namespace
} // namespace Orvanta::UI::Layout
