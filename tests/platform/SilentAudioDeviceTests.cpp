/*
 * Checks that audio callbacks keep coming when no hardware exists, by opening the silent device on
 * a manager without device types, closing it and opening it again.
 */
#include "platform/SilentAudioDevice.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace Orvanta::Platform
{
namespace
{
struct ManagerWithoutHardware final : juce::AudioDeviceManager
{
    void createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>&) override {}
};

struct BlockCounter final : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext(const float* const*, int, float* const*, int, int,
                                          const juce::AudioIODeviceCallbackContext&) override
    {
        ++blocks;
    }

    void audioDeviceAboutToStart(juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    // Atomic, since the blocks may be counted on another thread than the one that reads them.
    std::atomic<int> blocks = 0;
};
} // namespace

TEST(SilentAudioDevice, KeepsTheCallbackRunningWithoutBecomingTheUsersChoice)
{
    BlockCounter counter;
    ManagerWithoutHardware manager;
    manager.addAudioCallback(&counter);

    for (const auto* moment : { "at the start", "after the device was closed" })
    {
        counter.blocks = 0;
        openSilentDeviceIfNoneIsOpen(manager);
        EXPECT_TRUE(Testing::pumpUntil([&] { return counter.blocks >= 3; })) << moment;
        manager.closeAudioDevice();
    }

    // No state means that JUCE saw no device chosen explicitly. One type after two openings shows
    // that the silent one is not added twice.
    EXPECT_EQ(manager.createStateXml(), nullptr);
    EXPECT_EQ(manager.getAvailableDeviceTypes().size(), 1);
}
} // namespace Orvanta::Platform
