#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "core/sequencer/transforms/motions/library/MelodicTransform.h"
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "support/AutomatingHost.h"
#include "support/TestProcessor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace Orvanta::Plugin
{
using namespace Testing;
namespace Ids = ParameterIds;

namespace
{
/** A key that switches the bound zone, which is a host parameter, on the audio thread. */
constexpr int keyswitch = 38;

void armKeyswitch(TestProcessor& processor)
{
    for (const auto& [id, value] :
         { std::pair { Ids::mainTabs, 1 }, { Ids::createMode, 1 }, { Ids::createModulationMode, 2 } })
        processor.set(id, value);

    processor->getKeyboardStateManager().setKey(keyswitch, KeyLayer::triggerKey, true);
}
} // namespace

// A host automates every parameter that it sees, one before each block, while another of its threads hands states
// over, each of which the message thread restores meanwhile. Now and then a block brings a keyswitch, with which the
// processor sets a host parameter itself.
TEST(HostAutomation, NoBlockAndNoWriteOfTheHostsOnTheAudioThreadAllocatesWhileStatesAreHandedOver)
{
    constexpr int handovers = 500;
    constexpr int blocksBetweenHandovers = 2;
    constexpr int blocksBetweenKeyswitches = 7;
    constexpr int blocksBetweenChords = 10;
    constexpr int blocksAChordIsHeld = 4;

    // Played in through the global motion, while it is on: chords of one to twelve keys, each held over a few blocks.
    const std::vector<std::vector<int>> chords { { 60, 64, 67 },
                                                 { 62 },
                                                 { 57, 60, 64, 67, 71 },
                                                 { 48, 55, 60, 64, 67, 72, 76, 79 },
                                                 { 65, 69 },
                                                 { 48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67 } };

    installDefaultSound();
    TestProcessor processor(RunBy::host);
    processor.addChords({ cMajor, gMajor });
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    armKeyswitch(processor);

    const auto first = processor.save();
    processor.addChords({ aMinor });
    processor.set(Ids::globalMotionPower, 1);
    const auto second = processor.save();

    // And through a tune and a passage of the library, which hear what chord they are given.
    auto& project = processor->getProject();
    const auto& library = *project.getExpressions();
    project.createGlobalTransform<Core::Sequencer::Expression::MelodicTransform>(
        Core::Sequencer::ActionContext::silent(),
        library.getSetsOfType(Core::Data::ExpressionType::melody).front()->uuid);
    const auto third = processor.save();
    project.createGlobalTransform<Core::Sequencer::Passages::Transform>(Core::Sequencer::ActionContext::silent(),
                                                                        library.getPassageSets().front()->uuid);
    const auto fourth = processor.save();
    const juce::MemoryBlock* states[] { &first, &second, &third, &fourth };

    processor->getTransport().setIsLooping(true);
    processor->startPlayback();
    processor.settle();

    AutomatingHost host(processor);
    std::atomic<int> numBlocks = 0, numHandedOver = 0;
    std::atomic<bool> isDone = false;
    int numZoneChanges = 0;

    std::thread audio(
        [&]
        {
            auto zone = processor.get(Ids::bindZone);

            while (!isDone)
            {
                host.automate();
                host.midi.clear();

                if (numBlocks % blocksBetweenKeyswitches == 0)
                {
                    host.midi.addEvent(juce::MidiMessage::noteOn(1, keyswitch, 1.0f), 0);
                    host.midi.addEvent(juce::MidiMessage::noteOff(1, keyswitch), 1);
                }

                const auto& chord = chords[static_cast<std::size_t>(numBlocks / blocksBetweenChords) % chords.size()];

                if (numBlocks % blocksBetweenChords == 0)
                    for (const auto key : chord)
                        host.midi.addEvent(juce::MidiMessage::noteOn(1, key, 0.8f), 8);
                else if (numBlocks % blocksBetweenChords == blocksAChordIsHeld)
                    for (const auto key : chord)
                        host.midi.addEvent(juce::MidiMessage::noteOff(1, key), 16);

                host.processBlock();

                numZoneChanges += std::exchange(zone, processor.get(Ids::bindZone)) != zone ? 1 : 0;
                ++numBlocks;

                // As a host's audio thread, which waits for the device between blocks.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });

    std::thread handingOver(
        [&]
        {
            for (auto handover = 0; handover < handovers; ++handover)
            {
                const auto blocksBefore = numBlocks.load();

                while (numBlocks < blocksBefore + blocksBetweenHandovers)
                    std::this_thread::yield();

                const auto& state = *states[handover % std::size(states)];
                processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
                ++numHandedOver;
            }
        });

    // The user stops and starts the transport meanwhile.
    auto numPumps = 0;
    const auto isHandedOver = pumpUntil(
        [&]
        {
            if (++numPumps % 50 == 0)
            {
                if (processor->getTransport().isPlaying())
                    processor->getTransport().stop();
                else
                    processor->startPlayback();
            }

            return numHandedOver == handovers;
        });
    handingOver.join();
    pumpPendingMessages();
    isDone = true;
    audio.join();

    ASSERT_TRUE(isHandedOver);
    EXPECT_GT(numZoneChanges, 0);
    EXPECT_EQ(host.allocatingWrites, 0) << "of " << numBlocks << " writes";
    EXPECT_EQ(host.allocatingBlocks, 0) << "of " << numBlocks << " blocks";
}
} // namespace Orvanta::Plugin

namespace Orvanta::Plugin
{
namespace
{
using namespace Core::Sequencer;

/** What the host hears of one parameter on the message thread. */
struct HostLog final : juce::AudioProcessorListener
{
    HostLog(juce::AudioProcessor& processorToHear, int parameterIndex)
        : processor(processorToHear), index(parameterIndex)
    {
        processor.addListener(this);
    }

    ~HostLog() override { processor.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int changed, float) override { log(changed, "value"); }
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int changed) override
    {
        log(changed, "begin");
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int changed) override { log(changed, "end"); }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    void log(int changed, const char* event)
    {
        if (changed == index)
            events.emplace_back(event);
    }

    juce::AudioProcessor& processor;
    const int index;
    std::vector<std::string> events;
};

template <typename T>
bool isGlobalOn(const TestProcessor& processor)
{
    const auto transform = processor->getProject().getGlobalTransform<T>().lock();
    return transform != nullptr && !transform->isBypassed();
}

/** The steps that the user can undo. */
int numUndoSteps(const TestProcessor& processor)
{
    return processor->getUndoManager().getUndoDescriptions().size();
}
} // namespace

// Each host parameter, set by the host from its audio thread and its message thread, and edited by the user with the
// controls that the editor binds to it. Only the user's edits of the two power switches are undo steps, as switching
// their transforms in the song is; undone or done again, the host hears of them inside a gesture, as of a user's edit.
TEST(HostAutomation, OnlyTheUsersOwnEditsOfAHostParameterAreUndoStepsAndTheirUndoReachesTheHostInAGesture)
{
    const struct
    {
        const char* id;
        std::function<bool(const TestProcessor&)> isOnInTheSong;
    } table[] {
        { Ids::hostBypass, {} },
        { Ids::globalMotionPower, isGlobalOn<MotionTransform> },
        { Ids::globalMotionArpTiming, {} },
        { Ids::globalMotionExpressionTiming, {} },
        { Ids::globalHumanizePower, isGlobalOn<Humanize::Transform> },
        { Ids::globalHumanizeType, {} },
        { Ids::globalHumanizeTiming, {} },
        { Ids::globalHumanizeAmount, {} },
        { Ids::globalKeysLockPower, {} },
        { Ids::globalKeysLockType, {} },
        { Ids::globalVoiceGroupingPower, {} },
        { Ids::globalVoiceGroupingType, {} },
        { Ids::bindZone, {} },
    };

    TestProcessor processor(RunBy::host);
    processor.addChords({ cMajor, gMajor });
    processor.settle();

    auto& parameters = processor->getParameterManager();
    auto& undo = processor->getUndoManager();
    const auto& hostParameters = processor->getParameters();
    ASSERT_EQ(hostParameters.size(), static_cast<int>(std::size(table))) << "every host parameter has a row";

    for (const auto& [id, isOnInTheSong] : table)
    {
        SCOPED_TRACE(id);
        auto& parameter = *parameters.getParameter(id);
        const auto isUndoable = static_cast<bool>(isOnInTheSong);
        const auto before = parameter.getValue();
        const auto other = before < 0.5f ? 1.0f : 0.0f;
        undo.clearUndoHistory();

        // The audio thread is the one that runs the blocks; the block after the write is the message thread's, so
        // that what the parameter's handler passes on to it arrives in order.
        std::thread(
            [&]
            {
                juce::AudioBuffer<float> buffer(2, TestProcessor::defaultBlockSize);
                juce::MidiBuffer midi;
                processor->processBlock(buffer, midi);
                writeAsTheHost(parameter, other);
            })
            .join();

        processor.settle();
        ASSERT_EQ(parameter.getValue(), other);

        if (isUndoable)
            EXPECT_EQ(isOnInTheSong(processor), other > 0.5f) << "the song follows the host";

        EXPECT_EQ(numUndoSteps(processor), 0) << "written from the audio thread";

        // As JUCE's wrappers pass on what the host sets on its message thread.
        writeAsTheHost(parameter, before);
        processor.settle();
        ASSERT_EQ(parameter.getValue(), before);
        EXPECT_EQ(numUndoSteps(processor), 0) << "written from the message thread";

        Core::Parameters::ParameterManagerAttachment control(parameters, id);
        control.setValueAsCompleteGesture(parameter.convertFrom0to1(other));
        processor.settle();
        ASSERT_EQ(parameter.getValue(), other);
        EXPECT_EQ(numUndoSteps(processor), isUndoable ? 1 : 0) << "edited by the user";

        if (!isUndoable)
            continue;

        EXPECT_EQ(isOnInTheSong(processor), other > 0.5f);

        for (const auto& [step, expected] : { std::pair { "undo", before }, { "redo", other } })
        {
            SCOPED_TRACE(step);
            HostLog host(*processor, parameter.getParameterIndex());
            ASSERT_TRUE(step == std::string_view("undo") ? undo.undo() : undo.redo());
            processor.settle();

            EXPECT_EQ(parameter.getValue(), expected);
            EXPECT_EQ(isOnInTheSong(processor), expected > 0.5f);
            EXPECT_THAT(host.events, testing::ElementsAre("begin", "value", "end"));
        }

        EXPECT_EQ(numUndoSteps(processor), 1) << "the history as the user left it";
    }
}

// Switching a global transform in the song moves its power switch, which the host hears of as of the user's edit,
// inside a gesture; so does the undo of that switch. The switch itself is one step.
TEST(HostAutomation, TheUsersSwitchOfAGlobalTransformAndItsUndoReachTheHostInAGesture)
{
    TestProcessor processor(RunBy::host);
    processor.settle();
    auto& parameters = processor->getParameterManager();
    auto& undo = processor->getUndoManager();
    const auto& project = processor->getProject();

    const struct
    {
        const char* id;
        std::shared_ptr<Transform> transform;
    } table[] {
        { Ids::globalMotionPower, project.getGlobalTransform<MotionTransform>().lock() },
        { Ids::globalHumanizePower, project.getGlobalTransform<Humanize::Transform>().lock() },
    };

    for (const auto& [id, transform] : table)
    {
        SCOPED_TRACE(id);
        ASSERT_NE(transform, nullptr);
        const auto wasOn = parameters.isOn(id);
        ASSERT_EQ(transform->isBypassed(), !wasOn);
        undo.clearUndoHistory();

        {
            HostLog host(*processor, parameters.getParameter(id)->getParameterIndex());
            transform->getProperties().set(Transform::Keys::bypass, wasOn, ActionContext::userEdit());
            processor.settle();
            EXPECT_EQ(parameters.isOn(id), !wasOn);
            EXPECT_THAT(host.events, testing::ElementsAre("begin", "value", "end"));
            EXPECT_EQ(numUndoSteps(processor), 1);
        }

        HostLog host(*processor, parameters.getParameter(id)->getParameterIndex());
        ASSERT_TRUE(undo.undo());
        processor.settle();
        EXPECT_EQ(parameters.isOn(id), wasOn);
        EXPECT_EQ(transform->isBypassed(), !wasOn);
        EXPECT_THAT(host.events, testing::ElementsAre("begin", "value", "end"));
    }
}
} // namespace Orvanta::Plugin
