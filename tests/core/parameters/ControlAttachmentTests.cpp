/*
 * Checks the attachments that tie sliders, buttons and combo boxes to parameters, in both
 * directions. A control's edit goes through its attachment to the parameter and, where a registry
 * is used, on to a list of what the host heard; a parameter change comes back to the control. The
 * slider tests also cover changes from other threads and attachments that end in the middle of a
 * gesture. Deliveries from another thread need the message loop, which these tests pump by hand.
 */
#include "TestRegistry.h"
#include "core/parameters/DynamicAttachment.h"
#include "core/parameters/controls/ButtonAttachment.h"
#include "core/parameters/controls/ComboBoxAttachment.h"
#include "core/parameters/controls/SliderAttachment.h"
#include "core/sequencer/base/UndoManager.h"
#include "support/MessageLoop.h"

#include <gmock/gmock.h>

#include <atomic>

using namespace Orvanta;
using namespace Core::Parameters;
using Testing::TestRegistry;

TEST(SliderAttachment, TakesOverTheRecordAndSendsADragAsOneGesture)
{
    TestRegistry registry;
    juce::Slider slider;
    const SliderAttachment attachment(registry.manager, "cutoff", slider);

    EXPECT_EQ(slider.getValue(), 520.0);
    EXPECT_EQ(slider.getDoubleClickReturnValue(), 520.0);
    // Range and curve come over with the record as well: a quarter of the slider's length stands
    // for 145.
    EXPECT_NEAR(slider.proportionOfLengthToValue(0.25), 145.0, 0.01);
    EXPECT_EQ(slider.getTextFromValue(145.0), "145.0");

    {
        // Sends the drag's start now and its end when the block closes, so the host's list is
        // complete before it is checked below.
        const juce::Slider::ScopedDragNotification drag(slider);
        slider.setValue(145.0, juce::sendNotificationSync);
        slider.setValue(2020.0, juce::sendNotificationSync);
    }

    EXPECT_EQ(registry.manager.getValue("cutoff"), 2020.0f);
    EXPECT_EQ(registry.hostHeard.joinIntoString(" "), "begin value value end");
}

TEST(SliderAttachment, ShowsTheLatestChangeFromAnotherThreadWithoutSendingItBack)
{
    TestRegistry registry;
    juce::Slider slider;
    const SliderAttachment attachment(registry.manager, "mode", slider);

    std::vector<juce::String> shown;
    slider.onValueChange = [&] { shown.push_back(slider.getTextFromValue(slider.getValue())); };

    std::jthread(
        [&]
        {
            registry.manager.setValue("mode", 2);
            registry.manager.setValue("mode", 3);
        })
        .join();
    // The other thread has been joined, so both values are set, but this thread has not pumped its
    // messages yet and the slider must not have moved.
    EXPECT_TRUE(shown.empty());

    // Brought over by the message loop a moment later, and only once.
    ASSERT_TRUE(Testing::pumpUntil([&] { return !shown.empty() && registry.hostHeard.size() > 0; }));
    // Drains what is still queued, so that a second delivery would show up in the checks below.
    Testing::pumpPendingMessages();
    // The intermediate 2 is skipped: just the text of the final value 3 appears.
    EXPECT_THAT(shown, testing::ElementsAre("D"));

    // Of the latest, from the message loop, and not again from the slider.
    EXPECT_EQ(registry.hostHeard.size(), 1);
}

TEST(SliderAttachment, ShowsTheValueAtOnceWhenMadeOutsideTheMessageThread)
{
    // As a host does that builds the editor before it hands JUCE the thread that will run the editor's messages. JUCE's
    // wrappers then build it holding the message thread's lock, so nothing posted can be delivered meanwhile.
    TestRegistry registry;
    // Differs from the default of 520, so a slider that merely started at its default would fail
    // the check.
    registry.manager.setValue("cutoff", 2020.0f);
    double shown = 0.0;
    // Atomic because the pumping thread polls it while the builder runs. The plain double beside
    // it is read only after the join.
    std::atomic<bool> built { false };

    std::jthread builder(
        [&]
        {
            // Waits until the message thread lets it in. Declared first, it is released last,
            // after the attachment and the slider are gone.
            const juce::MessageManagerLock lock;
            juce::Slider slider;
            const SliderAttachment attachment(registry.manager, "cutoff", slider);
            shown = slider.getValue();
            built = true;
        });
    // Pumping has to come before the join: joining at once would block the message thread while
    // the builder waits for its lock.
    ASSERT_TRUE(Testing::pumpUntil([&] { return built.load(); }));
    builder.join();

    EXPECT_EQ(shown, 2020.0);
}

TEST(SliderAttachment, MayBeDestroyedByTheChangeItPassesOn)
{
    TestRegistry registry;
    juce::Slider edited, follower;
    auto attachment = std::make_unique<SliderAttachment>(registry.manager, "page", edited);
    const SliderAttachment second(registry.manager, "page", follower);
    // Runs inside the edit of the first slider: its attachment sets the parameter, the second one
    // moves the follower, and this callback then destroys the first while its call is still on the
    // stack. After passing a value on, an attachment therefore must not touch its own members.
    follower.onValueChange = [&] { attachment.reset(); };

    edited.setValue(2.0, juce::sendNotificationSync);

    EXPECT_EQ(attachment, nullptr);
    EXPECT_EQ(registry.manager.getValue("page"), 2.0f);
}

TEST(SliderAttachment, AViewThatGoesWhileItsKnobIsHeldEndsTheKnobsTurn)
{
    Core::Sequencer::UndoManager history;
    const auto knob = std::make_shared<DynamicAttachment>(history, ParamData {});
    juce::Slider slider;
    auto view = std::make_unique<SliderAttachment>(knob, slider);

    // The slider itself is still dragged, but its view hears no more of it.
    const juce::Slider::ScopedDragNotification drag(slider);
    // Destroying the view has to end the gesture it began on the knob, since the slider's own end
    // of drag comes later and no longer reaches it.
    view.reset();

    // What a take writes now is no longer held back for the turn, and is a step at once.
    struct Write final : Core::Sequencer::SequencerAction
    {
        // Counts as a user's edit but changes nothing; the test needs just an entry in the
        // history.
        Write() : SequencerAction(Core::Sequencer::ActionContext::userEdit()) {}
        bool perform() override { return true; }
        bool undo() override { return true; }
    };

    const Core::Sequencer::UndoManager::ResumableTransaction take(history, "take");
    {
        const Core::Sequencer::UndoManager::ResumableTransaction::Scope write(take);
        history.perform(std::make_unique<Write>(), "write");
    }

    // With the knob's gesture still open, the write would be held back and the list would lack
    // this step.
    EXPECT_EQ(history.getUndoDescriptions().joinIntoString(" | "), "take");
}

TEST(ButtonAttachment, SendsAClickAsOneGestureAndFollowsTheValue)
{
    TestRegistry registry;
    juce::ToggleButton button;
    const ButtonAttachment attachment(registry.manager, "mute", button);

    button.setToggleState(true, juce::sendNotificationSync);
    EXPECT_TRUE(registry.manager.isOn("mute"));

    // Set on this thread, so the button follows without pumping. The host hears a bare value, with
    // no begin or end around it.
    registry.manager.setValue("mute", 0);
    EXPECT_FALSE(button.getToggleState());
    EXPECT_EQ(registry.hostHeard.joinIntoString(" "), "begin value end value");
}

TEST(ComboBoxAttachment, StoresExactlyTheIndexOfEveryChoice)
{
    for (auto numChoices = 2; numChoices < 50; ++numChoices)
    {
        juce::StringArray choices;

        for (auto index = 0; index < numChoices; ++index)
            choices.add(juce::String(index));

        Core::Sequencer::UndoManager undoManager;
        // Starts at 1, so that selecting item 0 first is a real change and sends a value.
        const auto value = std::make_shared<DynamicAttachment>(undoManager, makeChoiceParameter("c", "C", choices, 1));
        juce::ComboBox box;
        const ComboBoxAttachment attachment(value, box);
        ASSERT_EQ(box.getText(), "1");

        for (auto index = 0; index < numChoices; ++index)
        {
            box.setSelectedItemIndex(index, juce::sendNotificationSync);
            // Compared without tolerance: an index that came back from a fraction of the range
            // with a rounding error would fail for some count of choices.
            ASSERT_EQ(value->getParamData().value, static_cast<float>(index)) << numChoices;
        }
    }
}

TEST(ComboBoxAttachment, ShowsAnIdAfterTheFirstItemAndNothingForAnUnknownOne)
{
    auto record = makeOptionParameter("o", "O", IdChoices::numbered({ "Up", "Down" }), 0);
    // The box shows one item more than there are ids, so an id's item sits one place further on:
    // id 1 is the third item, Down.
    record.choices = { "None", "Up", "Down" };

    Core::Sequencer::UndoManager undoManager;
    const auto value = std::make_shared<DynamicAttachment>(undoManager, record);
    juce::ComboBox box;
    const ComboBoxAttachment attachment(value, box);

    value->setValue(ParamData::intToId(1));
    EXPECT_EQ(box.getText(), "Down");

    value->setValue(ParamData::intToId(9));
    // Id 9 belongs to no item, so the box drops its selection instead of keeping Down.
    EXPECT_EQ(box.getSelectedItemIndex(), -1);
}
