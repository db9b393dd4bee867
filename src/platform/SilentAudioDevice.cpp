/*
 * Provides an audio device without hardware and opens it when the manager has none. A thread of
 * the device's own calls the audio callback at the pace of a real output and drops what it writes.
 * start and stop bracket that thread, so the callback is told of the start before its first block
 * and of the stop after its last. The device reaches the manager through a device type, which is
 * added once and found again by its name.
 */
#include "platform/SilentAudioDevice.h"

#include <chrono>
#include <thread>

namespace Orvanta::Platform
{
namespace
{
constexpr auto silentTypeName = "No Audio";
constexpr auto silentDeviceName = "Silent Output";
constexpr double sampleRate = 44100.0;
// At 44100 Hz a block lasts 512 / 44100 s, about 11.61 ms.
constexpr int blockSize = 512;

class SilentDevice final : public juce::AudioIODevice
{
public:
    SilentDevice() : AudioIODevice(silentDeviceName, silentTypeName) {}
    // The thread must be joined before its member is destroyed, or std::thread would end the whole
    // process.
    ~SilentDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    // Bits 0 and 1: both output channels are on.
    juce::BigInteger getActiveOutputChannels() const override { return 0b11; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
    juce::String getLastError() override { return {}; }
    bool isOpen() override { return opened; }
    bool isPlaying() override { return callback != nullptr; }

    juce::String open(const juce::BigInteger&, const juce::BigInteger&, double, int) override
    {
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    void start(juce::AudioIODeviceCallback* newCallback) override
    {
        stop();

        if (newCallback == nullptr)
            return;

        callback = newCallback;
        callback->audioDeviceAboutToStart(this);
        // Set before the thread exists, or its loop could see false and end at once.
        shouldRun = true;
        clock = std::thread([this] { run(); });
    }

    void stop() override
    {
        // No callback means no thread, so stopping twice, or closing a device that never started,
        // does nothing.
        if (callback == nullptr)
            return;

        shouldRun = false;
        // Waits for the block in progress and the sleep after it. It must not be reached from
        // inside the audio callback, as a thread cannot join itself.
        clock.join();
        // The member is cleared before the call, so isPlaying already answers false while the
        // callback hears of the stop.
        std::exchange(callback, nullptr)->audioDeviceStopped();
    }

private:
    void run()
    {
        using Clock = std::chrono::steady_clock;
        constexpr auto period =
            std::chrono::round<Clock::duration>(std::chrono::duration<double>(blockSize / sampleRate));
        constexpr auto longestCatchUp = std::chrono::milliseconds(100);

        juce::AudioBuffer<float> output(2, blockSize);
        auto due = Clock::now();

        while (shouldRun)
        {
            callback->audioDeviceIOCallbackWithContext(nullptr, 0, output.getArrayOfWritePointers(),
                                                       output.getNumChannels(), blockSize, {});
            // Counting from the last due time, not from now, keeps the time spent in callbacks
            // from adding up as drift. The limit bounds the rush after a stall: after one second,
            // due is set 100 ms back, nine blocks run without a pause, and the rest are skipped.
            due = std::max<Clock::time_point>(due + period, Clock::now() - longestCatchUp);
            std::this_thread::sleep_until(due);
        }
    }

    // Needs no lock: it is written only before the thread starts and after it has been joined.
    juce::AudioIODeviceCallback* callback = nullptr;
    bool opened = false;
    // Atomic because stop clears it while the thread is reading it.
    std::atomic<bool> shouldRun = false;
    std::thread clock;
};

class SilentDeviceType final : public juce::AudioIODeviceType
{
public:
    SilentDeviceType() : AudioIODeviceType(silentTypeName) {}

    void scanForDevices() override {}
    // There is no input device, which -1 says; the one output has index 0.
    int getDefaultDeviceIndex(bool forInput) const override { return forInput ? -1 : 0; }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::StringArray getDeviceNames(bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray {} : juce::StringArray { silentDeviceName };
    }

    int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override
    {
        return device == nullptr ? -1 : getDefaultDeviceIndex(asInput);
    }

    // The caller owns the new device. The names are ignored, as there is only one kind to make.
    juce::AudioIODevice* createDevice(const juce::String&, const juce::String&) override { return new SilentDevice; }
};
} // namespace

void openSilentDeviceIfNoneIsOpen(juce::AudioDeviceManager& manager)
{
    if (manager.getCurrentAudioDevice() != nullptr)
        return;

    const auto isSilent = [](const auto* type) { return type->getTypeName() == silentTypeName; };

    // The manager keeps the type, so a later call must not add it a second time.
    if (std::ranges::none_of(manager.getAvailableDeviceTypes(), isSilent))
        manager.addAudioDeviceType(std::make_unique<SilentDeviceType>());

    constexpr bool treatAsChosenDevice = false;
    manager.setCurrentAudioDeviceType(silentTypeName, treatAsChosenDevice);

    // Choosing the type opens nothing when it was the current one already.
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = silentDeviceName;

    if (manager.getCurrentAudioDevice() == nullptr)
        manager.setAudioDeviceSetup(setup, treatAsChosenDevice);
}
} // namespace Orvanta::Platform
