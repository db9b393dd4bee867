/*
 * Tests how a plug-in slot's combo follows the playback engine whose uid it was given. Some tests
 * call the combo's change callbacks directly and check the name and the missing state at once; the
 * others click the power toggle or change the engine itself, and must let messages run before they
 * look.
 */
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/sampler/SoundLibrary.h"
#include "support/TestProcessor.h"
#include "ui/components/mixer/PluginCombo.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::PluginCombo;

struct PluginComboTest : testing::Test
{
    Playback::PlaybackEngine& engine() const
    {
        // The master track must already have an engine here, since the pointer found is
        // dereferenced at once.
        return *processor->getPlaybackEngineManager()->findEngineForTrack(processor.master().getUid());
    }

    Testing::TestProcessor processor;
};

TEST_F(PluginComboTest, AnInsertSlotShowsOnlyItsOwnSlot)
{
    PluginCombo slot2(*processor, engine().getUid(), false, 2, true);
    EXPECT_EQ(slot2.getNameLabel().getText(), "None");

    // The number after the plug-in id is the slot that changed: a change in slot 3 must leave the
    // combo for slot 2 as it was.
    slot2.insertChanged(engine(), "VST3-Absent-1234", 3, "Echo Box");
    EXPECT_EQ(slot2.getNameLabel().getText(), "None");
    EXPECT_FALSE(slot2.isMissing());

    slot2.insertChanged(engine(), "VST3-Absent-1234", 2, "Echo Box");
    EXPECT_EQ(slot2.getNameLabel().getText(), "Echo Box");
    EXPECT_TRUE(slot2.isMissing()) << "a plug-in that is not installed";

    slot2.insertChanged(engine(), "", 2, "");
    EXPECT_EQ(slot2.getNameLabel().getText(), "None");
    EXPECT_FALSE(slot2.isMissing());
}

TEST_F(PluginComboTest, AnInstrumentSlotNamesBuiltInSoundsAndMissingPlugins)
{
    PluginCombo instrument(*processor, engine().getUid(), true, 0, true);
    instrument.instrumentChanged(engine(), "VST3-Absent-1234", "Grand Synth");
    EXPECT_TRUE(instrument.isMissing());

    // The internal id ends in 1, and the name expected is the library's instrument 1, so the name
    // passed along with a built-in sound must be ignored.
    instrument.instrumentChanged(engine(), "ORVANTA3-INTERNAL-1", "stale name");
    EXPECT_FALSE(instrument.isMissing());
    EXPECT_EQ(instrument.getNameLabel().getText(), processor->getSoundLibrary().getInstrumentName(1));

    // The insert number 0 equals this combo's own slot number, so only its being an instrument
    // slot can make it ignore the call.
    instrument.insertChanged(engine(), "VST3-Absent-1234", 0, "Echo Box");
    EXPECT_FALSE(instrument.isMissing()) << "an instrument slot ignores the inserts";
}

TEST_F(PluginComboTest, SwitchingThePowerOffDisablesTheNameButKeepsIt)
{
    PluginCombo instrument(*processor, engine().getUid(), true, 0, true);
    const auto name = instrument.getNameLabel().getText();
    ASSERT_TRUE(instrument.getPowerToggle().getToggleState());

    // triggerClick posts the click as a message instead of acting at once, so the state is read
    // only after settling.
    instrument.getPowerToggle().triggerClick();
    processor.settle();
    EXPECT_FALSE(instrument.getNameLabel().isEnabled());
    EXPECT_EQ(instrument.getNameLabel().getText(), name);

    instrument.getPowerToggle().triggerClick();
    processor.settle();
    EXPECT_TRUE(instrument.getNameLabel().isEnabled());
}

TEST_F(PluginComboTest, ABusInsertSlotFollowsTheBusThatItNames)
{
    auto& bus = *processor->getPlaybackEngineManager()->getBusEngines().front();
    PluginCombo slot(*processor, bus.getUid(), false, 1, false);
    EXPECT_EQ(slot.getEngineUid(), bus.getUid());
    EXPECT_TRUE(slot.getPowerToggle().isVisible()) << "the bus has the slot's power parameter";

    // The change goes to the bus engine and not to the combo, which has to hear of it by itself;
    // that may take some messages, hence the wait.
    bus.setInsertId("VST3-Absent-1234", 1);
    ASSERT_TRUE(Testing::pumpUntil([&] { return slot.isMissing(); }));
}
} // namespace
