/*
 * Runs a FakePlugin inside a PluginInstance and compares what the plug-in received with what the
 * caller got back. Hosted ties the two together: process() sends one known block through the
 * instance, and whileBusy() holds the instance in a state call while another thread uses it. The
 * tests cover channel layouts, MIDI, bypass and blocks skipped while the plug-in is busy, then the
 * reports of changed state. The last ones open real windows, so they need a desktop and a running
 * message loop.
 */
#include "pluginmanager/PluginInstance.h"

#include "pluginmanager/ExternalPluginWindow.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/plugins/FakePlugin.h"

#include <gmock/gmock.h>

#include <thread>

namespace pluginmanager
{
namespace
{
using Orvanta::Testing::FakePlugin;
using Samples = std::vector<float>;

// The instance owns the plug-in, and the reference beside it is for looking inside. `plugin` has
// to be declared before `instance`, because members are initialised in that order and the instance
// takes the address from it. The reference is good for as long as the instance keeps its plug-in.
struct Hosted
{
    explicit Hosted(FakePlugin::Traits traits = {})
        : plugin(*new FakePlugin(traits)), instance(std::unique_ptr<FakePlugin>(&plugin))
    {
        // The same 8 samples that process() sends.
        instance.prepareToPlay(48000.0, 8);
    }

    // Chooses between the two entry points of the instance, process() and processInstrument().
    enum class Slot
    {
        insert,
        instrument
    };

    /** Processes a stereo block of 10 and 20 with one note-on, and gives the last sample of each channel. */
    Samples process(Slot slot = Slot::insert)
    {
        juce::AudioBuffer<float> buffer(2, 8);
        juce::FloatVectorOperations::fill(buffer.getWritePointer(0), 10.0f, 8);
        juce::FloatVectorOperations::fill(buffer.getWritePointer(1), 20.0f, 8);
        // Replaced for each block. Afterwards it holds what the instance passed on, which tests
        // read from here.
        midi = juce::MidiBuffer(juce::MidiMessage::noteOn(1, 60, 1.0f));

        if (slot == Slot::instrument)
            instance.processInstrument(buffer, midi);
        else
            instance.process(buffer, midi);

        return { buffer.getSample(0, 7), buffer.getSample(1, 7) };
    }

    /** Runs `action` on another thread while this one is inside the plug-in, saving its state. */
    void whileBusy(const std::function<void()>& action)
    {
        juce::MemoryBlock state;
        // The join keeps the plug-in inside its state call until the action has finished. An
        // action that waited for that call to end would hang the test, as each would wait for the
        // other.
        plugin.onSaveState = [&] { std::thread(action).join(); };
        instance.getStateInformation(state);
    }

    FakePlugin& plugin;
    PluginInstance instance;
    juce::MidiBuffer midi;
};

// The input of Hosted::process(), and the same after FakePlugin has added 1 to each channel.
const Samples untouched { 10, 20 };
const Samples processed { 11, 21 };

TEST(PluginInstance, GivesThePluginItsOwnNumberOfChannels)
{
    const struct
    {
        int inputs, outputs;
        // `received` has as many channels as the larger of inputs and outputs: 0 in and 6 out
        // gives six, of which the first two carry the block and the rest are silent. With 1 in and
        // 1 out the plug-in sees just the left channel, so the right one comes back as 20.
        Samples received, returned;
    } cases[] {
        { 2, 2, { 10, 20 }, processed },
        { 1, 1, { 10 }, { 11, 20 } },
        { 0, 6, { 10, 20, 0, 0, 0, 0 }, processed },
        { 4, 2, { 10, 20, 0, 0 }, processed },
    };

    for (const auto& [inputs, outputs, received, returned] : cases)
    {
        Hosted hosted({ .numInputs = inputs, .numOutputs = outputs });
        hosted.process(); // Nothing of this block may be left in the extra channels.

        EXPECT_EQ(hosted.process(), returned) << inputs << " to " << outputs;
        EXPECT_EQ(hosted.plugin.lastInput, received) << inputs << " to " << outputs;
    }
}

TEST(PluginInstance, GivesEveryChannelTheOutputOfAnInstrumentThatHasOnlyOne)
{
    using enum Hosted::Slot;

    const struct
    {
        int inputs, outputs;
        Hosted::Slot slot;
        // As an instrument, a single output goes to both sides: 10 + 1 = 11 left and right. As an
        // insert the channels stay apart, so 1 in and 1 out leaves the right at 20, and 2 in and 1
        // out still gives 21 there.
        Samples returned;
    } cases[] {
        { 0, 1, instrument, { 11, 11 } }, { 1, 1, instrument, { 11, 11 } }, { 2, 1, instrument, { 11, 11 } },
        { 0, 2, instrument, processed },  { 0, 6, instrument, processed },  { 1, 1, insert, { 11, 20 } },
        { 2, 1, insert, { 11, 21 } },
    };

    for (const auto& [inputs, outputs, slot, returned] : cases)
    {
        Hosted hosted({ .numInputs = inputs, .numOutputs = outputs });

        EXPECT_EQ(hosted.process(slot), returned)
            << inputs << " to " << outputs << (slot == instrument ? " as an instrument" : " as an insert");
    }
}

TEST(PluginInstance, PassesMidiThroughUnlessThePluginProducesItsOwn)
{
    for (const bool producesMidi : { false, true })
    {
        Hosted hosted({ .producesMidi = producesMidi });
        hosted.process();
        hosted.process();

        // One event in either case: the plug-in's own MIDI, here a clock message, takes the place
        // of the incoming note instead of joining it.
        ASSERT_EQ(hosted.midi.getNumEvents(), 1);
        EXPECT_EQ((*hosted.midi.begin()).getMessage().isMidiClock(), producesMidi);
    }
}

TEST(PluginInstance, BypassesThroughTheParameterWhereThereIsOne)
{
    Hosted without;
    without.instance.setBypassed(true);
    // Without a parameter the instance leaves the plug-in out, and the block returns as it came.
    EXPECT_EQ(without.process(), untouched);
    without.instance.setBypassed(false);
    EXPECT_EQ(without.process(), processed);

    Hosted with({ .hasBypassParameter = true });
    with.instance.setBypassed(true);
    EXPECT_EQ(with.plugin.getBypassParameter()->getValue(), 1.0f);
    // With a parameter the plug-in still gets its blocks and bypassing is left to it. The fake one
    // goes on adding 1, which shows that it was called.
    EXPECT_EQ(with.process(), processed);
}

TEST(PluginInstance, DeliversABypassChangeThatMetTheBusyLockWithTheNextBlock)
{
    Hosted hosted({ .hasBypassParameter = true });
    auto& parameter = *hosted.plugin.getBypassParameter();

    // The call returns without waiting, so the parameter is still 0 afterwards; the change is
    // remembered and handed over when the next block is processed.
    hosted.whileBusy([&] { hosted.instance.setBypassed(true); });
    EXPECT_EQ(parameter.getValue(), 0.0f);
    hosted.process();
    EXPECT_EQ(parameter.getValue(), 1.0f);

    // Only once: the user may switch it back in the plug-in's own editor.
    parameter.setValue(0.0f);
    hosted.process();
    EXPECT_EQ(parameter.getValue(), 0.0f);
}

TEST(PluginInstance, SkipsABlockAndItsPositionRatherThanWait)
{
    Hosted hosted;
    juce::AudioPlayHead::PositionInfo position;
    position.setPpqPosition(4.0);
    hosted.instance.setPosition(position);

    hosted.whileBusy(
        [&]
        {
            position.setPpqPosition(5.0);
            hosted.instance.setPosition(position);
            EXPECT_EQ(hosted.process(), untouched);
        });

    // The position of 5.0 was dropped along with its block, so the play head still gives the one
    // set before.
    EXPECT_EQ(*hosted.plugin.getPlayHead()->getPosition()->getPpqPosition(), 4.0);
}

// The plug-in must not be left with hanging notes when a block passes it by, whether it was busy
// or bypassed. Releases in such a block are held back and put in front of the MIDI of the next
// block that reaches it.
TEST(PluginInstance, MakesUpForTheReleasesOfBlocksThatItMissed)
{
    using Message = juce::MidiMessage;
    const auto on = [](int key) { return Message::noteOn(2, key, 1.0f); };
    const auto off = [](int key) { return Message::noteOff(2, key); };
    // Controller 64 is the sustain pedal, and 0 lifts it.
    const auto pedalUp = Message::controllerEvent(2, 64, 0);

    const auto midiOf = [](std::initializer_list<Message> messages)
    {
        juce::MidiBuffer midi;

        // Everything sits at sample 0, where a MidiBuffer keeps the order of adding. The
        // comparison of raw data below relies on that order.
        for (const auto& message : messages)
            midi.addEvent(message, 0);

        return midi;
    };

    for (const bool isBusy : { true, false })
    {
        SCOPED_TRACE(isBusy ? "busy" : "bypassed");
        Hosted hosted;

        // Takes the MIDI by value and gives back what the instance made of it.
        const auto play = [&](juce::MidiBuffer midi)
        {
            juce::AudioBuffer<float> buffer(2, 8);
            buffer.clear();
            hosted.instance.process(buffer, midi);
            return midi;
        };

        // Both releases of 60 are owed, since it was struck twice. Key 67 begins and ends within
        // the missed block, so the plug-in must hear nothing of it.
        const auto endNotes = [&] { play(midiOf({ off(60), off(60), on(67), off(67), pedalUp })); };

        play(midiOf({ on(60), on(60), on(64) }));
        hosted.instance.setBypassed(!isBusy);
        isBusy ? hosted.whileBusy(endNotes) : endNotes();
        hosted.instance.setBypassed(false);

        EXPECT_EQ(play(midiOf({ on(60) })).getNumEvents(), 1) << "what is passed on gains nothing";
        // The releases have to come before the new note on 60, or they would end it at once. Key
        // 64 was not released and does not appear.
        EXPECT_TRUE(hosted.plugin.lastMidi.data == midiOf({ off(60), off(60), pedalUp, on(60) }).data);

        // An empty block shows that the releases are delivered once and not repeated.
        play({});
        EXPECT_TRUE(hosted.plugin.lastMidi.isEmpty());
    }
}

// A plug-in may change what it saves at any moment: what it tells its host of, on whichever thread, and the user's
// leaving its editor, in which it may change its state without telling anyone, are each reported. On any thread but
// the message thread the report is all that happens, and nothing is allocated for it.
TEST(PluginInstance, ReportsWhatThePluginTellsOfAndTheUserLeavingItsEditorAsChangesOfItsState)
{
    /** A setting of the plug-in's own. */
    struct Setting final : juce::HostedAudioProcessorParameter
    {
        float getValue() const override { return value; }
        void setValue(float newValue) override { value = newValue; }
        float getDefaultValue() const override { return 0.0f; }
        juce::String getName(int) const override { return "Setting"; }
        juce::String getLabel() const override { return {}; }
        float getValueForText(const juce::String&) const override { return 0.0f; }
        juce::String getParameterID() const override { return "setting"; }

        // Atomic because the edit below runs on the message thread and on another one.
        std::atomic<float> value = 0.0f;
    };

    // Declared before the instance, whose callback refers to it, so that it is still there when
    // the instance is destroyed.
    std::atomic<int> numReports = 0;
    auto* plugin = new FakePlugin({});
    plugin->addHostedParameter(std::make_unique<Setting>());
    PluginInstance instance(std::unique_ptr<FakePlugin>(plugin), [&] { ++numReports; });
    auto& parameter = *plugin->getParameters()[0];

    const struct
    {
        const char* what;
        // Runs twice, on two threads. The parameter edit flips the value, 0 to 1 and then back to
        // 0, so that both runs change something.
        std::function<void()> tell;
    } tellings[] {
        { "an edit of a parameter",
          [&] { parameter.setValueNotifyingHost(parameter.getValue() > 0.5f ? 0.0f : 1.0f); } },
        { "the end of a gesture", [&] { parameter.endChangeGesture(); } },
        { "a change beside its parameters",
          [&] {
              plugin->updateHostDisplay(
                  juce::AudioProcessorListener::ChangeDetails().withNonParameterStateChanged(true));
          } },
    };

    for (const auto& [what, tell] : tellings)
    {
        numReports = 0;
        tell();
        EXPECT_EQ(numReports, 1) << what << " on the message thread";

        std::size_t allocations = 0;
        // The counting happens inside the new thread, around the telling alone, which leaves out
        // what starting a thread allocates. The join makes the result ready to read.
        std::thread([&] { allocations = Orvanta::Testing::countAllocations(tell); }).join();
        EXPECT_EQ(numReports, 2) << what << " on another thread";
        EXPECT_EQ(allocations, 0u) << what << " on another thread";
    }

    instance.showEditor();
    auto* window = plugin->getActiveEditor()->findParentComponentOfClass<ExternalPluginWindow>();
    // A second window for the focus to go to, since the editor's window can lose it only to
    // something else.
    juce::DocumentWindow elsewhere("Elsewhere", juce::Colours::black, 0);
    elsewhere.setBounds(0, 0, 100, 100);

    const struct
    {
        const char* way;
        std::function<void()> leave;
    } ways[] {
        { "another window taken to the front",
          [&]
          {
              // The editor's window must be active first, or there would be no leaving to report.
              // The counter is reset after that, so activation does not count. Focus changes
              // arrive through the message loop, hence the pumping.
              window->toFront(true);
              ASSERT_TRUE(Orvanta::Testing::pumpUntil([&] { return window->isActiveWindow(); }));
              numReports = 0;
              elsewhere.setVisible(true);
              elsewhere.toFront(true);
              ASSERT_TRUE(Orvanta::Testing::pumpUntil([&] { return !window->isActiveWindow(); }));
          } },
        { "closed", [&] { window->closeButtonPressed(); } },
    };

    for (const auto& [way, leave] : ways)
    {
        instance.showEditor();
        numReports = 0;
        leave();
        // More than one report is fine here, as long as leaving does not go unnoticed.
        EXPECT_GT(numReports, 0) << "the editor's window " << way;
    }
}

TEST(ExternalPluginWindow, OpensCentredHidesOnEscapeAndComesBackWithTheSameEditor)
{
    Hosted hosted;
    hosted.instance.showEditor();

    // Becomes null if the editor is deleted, so the check after reopening proves that the same
    // editor is still there.
    const juce::Component::SafePointer editor = hosted.plugin.getActiveEditor();
    auto* window = editor->findParentComponentOfClass<ExternalPluginWindow>();
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;

    EXPECT_EQ(window->getName(), "Fake");
    EXPECT_TRUE(window->isVisible() && window->isAlwaysOnTop());
    // Half of the editor's 400 by 300 is taken from the centre: on a screen of 1920 by 1080 that
    // is 960 - 200 = 760 and 540 - 150 = 390.
    EXPECT_EQ(window->getPosition(), screen.getCentre() - juce::Point(200, 150));
    EXPECT_TRUE(editor->getBounds().withZeroOrigin() == juce::Rectangle(400, 300));

    // Escape hides the window, yet the key is returned as not consumed.
    EXPECT_FALSE(window->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(window->isVisible());

    hosted.instance.showEditor();
    EXPECT_TRUE(editor != nullptr && window->isVisible());
    EXPECT_EQ(juce::TopLevelWindow::getNumTopLevelWindows(), 1);
}

TEST(ExternalPluginWindow, OpensWithOrWithoutAnEditorAndGoesBeforeItsPlugin)
{
    for (const bool hasEditor : { true, false })
    {
        // Starts at -1, a count that cannot occur, so the 0 expected below also proves that the
        // plug-in was destroyed.
        int windowsWhenPluginWent = -1;
        {
            Hosted hosted({ .hasEditor = hasEditor });
            // Runs as the plug-in is destroyed at the end of the inner scope. An editor must not
            // outlive its processor, so the window has to be gone by then.
            hosted.plugin.onDestroy = [&] { windowsWhenPluginWent = juce::TopLevelWindow::getNumTopLevelWindows(); };
            hosted.instance.showEditor();
            EXPECT_EQ(juce::TopLevelWindow::getNumTopLevelWindows(), 1);
        }
        EXPECT_EQ(windowsWhenPluginWent, 0);
    }
}
} // namespace
} // namespace pluginmanager
