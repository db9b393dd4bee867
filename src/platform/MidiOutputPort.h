#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

namespace Orvanta::Platform
{
/** One open MIDI output of the system, in a form that tests can stand in for. Open and close it on the message
    thread; any one thread at a time may send. */
class MidiOutputPort
{
public:
    /** While one exists, the system's ports are out of sight and these take their place. */
    class ScopedScript final
    {
    public:
        using Receiver = std::function<void(const juce::String& identifier, const juce::MidiBuffer&)>;

        /** The receiver is called on the sending thread, also after the script has ended if a port is still open. */
        ScopedScript(juce::Array<juce::MidiDeviceInfo> devicesToOffer, Receiver receiverOfAllPorts);

        int countOpenPorts() const { return static_cast<int>(receiver.use_count()) - 1; }

    private:
        friend class MidiOutputPort;

        const juce::Array<juce::MidiDeviceInfo> devices;
        const std::shared_ptr<const Receiver> receiver;
        juce::ScopedValueSetter<const ScopedScript*> installed;
    };

    static juce::Array<juce::MidiDeviceInfo> getAvailableDevices();

    /** Null when there is no such device or it cannot be opened. */
    static std::unique_ptr<MidiOutputPort> open(const juce::String& identifier);

    virtual ~MidiOutputPort() = default;

    /** Sends all the events at once, whatever their sample positions. */
    virtual void sendNow(const juce::MidiBuffer& midi) = 0;
};
} // namespace Orvanta::Platform
