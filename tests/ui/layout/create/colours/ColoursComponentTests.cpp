/*
 * Works the colours tool in a window and compares its combos, octave controls and strips with the
 * processor's create state and the chords in its rows. The fixture chooses C major and lets
 * pending messages run before it builds the tool. A test then steps a combo or clicks an arrow,
 * and reads the result both from the control and from the state or the notes, so that the two
 * cannot drift apart unnoticed.
 */
#include "ui/layout/create/colours/ColoursComponent.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "state/browse/Browse.h"
#include "state/create/CreateArrangementManager.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout
{
namespace
{
struct ColoursComponentTest : testing::Test
{
    ColoursComponentTest()
    {
        processor.set(ParameterIds::mainTabs, 1);
        const auto scale = Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale");
        processor->getBrowse().setSelectedScale(scale->getId());
        Testing::pumpPendingMessages();

        tools.emplace(*processor, &processor->getClipSelection());
        tools->setSize(1196, 600);
        window.emplace(*tools);
    }

    // The shared pointer from the lock ends with this call, so the reference does not keep the
    // arrangement alive. Use it at once and do not store it.
    Core::Sequencer::Arrangement& row(int index) const
    {
        return *processor->getCreateArrangementManager()->getColoursTrack(index).lock();
    }

    /** The lowest key of the row's chords. */
    int lowestKey(int index) const
    {
        // One above the highest MIDI key, 127, so that every real key is lower. A row without
        // chords returns 128.
        auto lowest = 128;
        for (const auto uid : row(index).getMasterTrack()->getClipUidsSortedByStart())
            for (const auto key : row(index).getClip(uid)->getNoteSequence()->getChord()->getMidiPitches())
                lowest = std::min(lowest, static_cast<int>(key));
        return lowest;
    }

    Testing::TestProcessor processor;
    std::optional<ColoursComponent> tools;
    std::optional<Testing::TestWindow> window;
};

TEST_F(ColoursComponentTest, StepsARowThroughTheColouringsAndShowsTheirNames)
{
    auto& create = processor->getCreate();

    for (int index = 0; index < ColoursComponent::numRows; ++index)
    {
        ASSERT_NE(tools->getCombo(index), nullptr);
        EXPECT_EQ(tools->getCombo(index)->getText().toStdString(), create.getColoursRowLabel(index)) << index;
        ASSERT_NE(tools->getStrip(index), nullptr);
        // Compares the track objects themselves: the strip must show the row's own master track,
        // not one with equal content.
        EXPECT_EQ(tools->getStrip(index)->getLane().getTrack(), row(index).getMasterTrack()) << index;
    }

    const auto before = create.getColourSettings(1);
    tools->getCombo(1)->onNext();
    EXPECT_EQ(create.getColourSettings(1), before.next());
    EXPECT_EQ(tools->getCombo(1)->getText().toStdString(), State::ColourSettings::getLabel(before.next().subcategory));
    // Without this check, two neighbouring colourings with the same label would let the one above
    // pass even if the combo's text had never changed.
    EXPECT_NE(tools->getCombo(1)->getText().toStdString(), State::ColourSettings::getLabel(before.subcategory));

    tools->getCombo(1)->onPrevious();
    EXPECT_EQ(create.getColourSettings(1), before);
    EXPECT_EQ(tools->getCombo(1)->getText().toStdString(), State::ColourSettings::getLabel(before.subcategory));

    for (int scale : { 1, 2 })
        Testing::saveScreenshot(*tools, "colours_tool_x" + juce::String(scale), static_cast<float>(scale));
}

TEST_F(ColoursComponentTest, KeepsARowsOctaveBetweenZeroAndSixAndResetsItToTwo)
{
    auto& create = processor->getCreate();
    auto& control = *tools->getOctaveControl(0);
    const auto start = create.getColoursRowOctave(0);
    const auto startKey = lowestKey(0);
    // Guards the key comparisons below, which would mean nothing for an empty row, where lowestKey
    // gives 128.
    ASSERT_GT(row(0).getMasterTrack()->getClipUidsSortedByStart().size(), 0u);

    Testing::Ui::click(control.getRightArrow());
    EXPECT_EQ(create.getColoursRowOctave(0), start + 1);
    EXPECT_EQ(lowestKey(0), startKey + 12);

    // Ten clicks are more than the whole range from 0 to 6, so the lower limit is reached and
    // pushed against from any starting octave.
    for (int i = 0; i < 10; ++i)
        Testing::Ui::click(control.getLeftArrow());
    EXPECT_EQ(create.getColoursRowOctave(0), 0);
    // The state is checked at once, but the control's own value is given time to follow.
    EXPECT_TRUE(Testing::pumpUntil([&] { return control.getValue() == 0.0; }));

    for (int i = 0; i < 10; ++i)
        Testing::Ui::click(control.getRightArrow());
    EXPECT_LE(create.getColoursRowOctave(0), 6);

    Testing::Ui::doubleClick(control);
    EXPECT_EQ(create.getColoursRowOctave(0), 2);
    EXPECT_EQ(control.getValue(), 2.0);
    // The shift is measured from the starting octave, at 12 semitones each: a start at 3 would
    // give (2 - 3) * 12 = -12, a start at 2 no change.
    EXPECT_EQ(lowestKey(0), startKey + (2 - start) * 12);
}

TEST_F(ColoursComponentTest, MovesItsRowsDownByTheOffset)
{
    const auto strip = tools->getStrip(4)->getBounds();
    // Rows are 88 apart from a first top of 54, so the row with index 4 starts at 54 + 352 = 406,
    // and at 458 after the offset of 52.
    EXPECT_EQ(strip, juce::Rectangle<int>(427, 54 + 4 * 88, 690, 60));
    tools->setContentOffset(52);
    EXPECT_EQ(tools->getStrip(4)->getBounds(), strip.translated(0, 52));
    // The toggle beside the first row moves with the strips, from 58 to 110.
    EXPECT_EQ(tools->getBindToggle(0)->getBounds(), juce::Rectangle<int>(1125, 58 + 52, 44, 44));
}
} // namespace
} // namespace Orvanta::UI::Layout
