#include "playback/keyboard/KeyboardStateManager.h"
#include "support/AllocationCounter.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace Orvanta::Plugin
{
using namespace Testing;
namespace Ids = ParameterIds;

namespace
{
/** As JUCE's VST3 wrapper passes on the host's automation at the start of its process call. */
void writeAsTheHostOnTheAudioThread(juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.setValue(normalised);
    parameter.sendValueChangedMessageToListeners(normalised);
}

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

    installDefaultSound();
    TestProcessor processor(RunBy::host);
    processor.addChords({ cMajor, gMajor });
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    armKeyswitch(processor);

    const auto first = processor.save();
    processor.addChords({ aMinor });
    processor.set(Ids::globalMotionPower, 1);
    const auto second = processor.save();
    const juce::MemoryBlock* states[] { &first, &second };

    processor->getTransport().setIsLooping(true);
    processor->startPlayback();
    processor.settle();

    const auto& parameters = processor->getParameters();
    std::atomic<int> numBlocks = 0, numHandedOver = 0;
    std::atomic<bool> isDone = false;
    int allocatingWrites = 0, allocatingBlocks = 0, numZoneChanges = 0;

    std::thread audio(
        [&]
        {
            juce::Random random(49);
            juce::MidiBuffer midi;
            midi.ensureSize(4096);
            juce::AudioBuffer<float> buffer(2, TestProcessor::defaultBlockSize);
            auto zone = processor.get(Ids::bindZone);

            while (!isDone)
            {
                auto& parameter = *parameters[random.nextInt(parameters.size())];
                const auto value = random.nextFloat();

                if (countAllocations([&] { writeAsTheHostOnTheAudioThread(parameter, value); }) > 0)
                    ++allocatingWrites;

                midi.clear();

                if (numBlocks % blocksBetweenKeyswitches == 0)
                {
                    midi.addEvent(juce::MidiMessage::noteOn(1, keyswitch, 1.0f), 0);
                    midi.addEvent(juce::MidiMessage::noteOff(1, keyswitch), 1);
                }

                if (countAllocations([&] { processor->processBlock(buffer, midi); }) > 0)
                    ++allocatingBlocks;

                numZoneChanges += std::exchange(zone, processor.get(Ids::bindZone)) != zone ? 1 : 0;
                ++numBlocks;
                std::this_thread::yield();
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

                const auto& state = *states[handover % 2];
                processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
                ++numHandedOver;
            }
        });

    const auto isHandedOver = pumpUntil([&] { return numHandedOver == handovers; });
    handingOver.join();
    pumpPendingMessages();
    isDone = true;
    audio.join();

    ASSERT_TRUE(isHandedOver);
    EXPECT_GT(numZoneChanges, 0);
    EXPECT_EQ(allocatingWrites, 0) << "of " << numBlocks << " writes";
    EXPECT_EQ(allocatingBlocks, 0) << "of " << numBlocks << " blocks";
}
} // namespace Orvanta::Plugin
