/*
 * Opens MIDI outputs either on the system or on a script that stands in for it. The pointer
 * currentScript decides this for listing and for opening alike, and a port stays the kind it was
 * opened as when a script starts or ends later.
 */
#include "platform/MidiOutputPort.h"

namespace Orvanta::Platform
{
namespace
{
using Script = MidiOutputPort::ScopedScript;

const Script* currentScript = nullptr;

class SystemPort final : public MidiOutputPort
{
public:
    explicit SystemPort(std::unique_ptr<juce::MidiOutput> opened) : output(std::move(opened)) {}

    void sendNow(const juce::MidiBuffer& midi) override { output->sendBlockOfMessagesNow(midi); }

private:
    const std::unique_ptr<juce::MidiOutput> output;
};

class ScriptedPort final : public MidiOutputPort
{
public:
    ScriptedPort(const juce::String& portIdentifier, std::shared_ptr<const Script::Receiver> scriptReceiver)
        : identifier(portIdentifier), receiver(std::move(scriptReceiver))
    {
    }

    void sendNow(const juce::MidiBuffer& midi) override { (*receiver)(identifier, midi); }

private:
    const juce::String identifier;
    // Shared with the script, so that a port left open can still send once the script is gone.
    // Each port holds one reference, from which countOpenPorts gets its number.
    const std::shared_ptr<const Script::Receiver> receiver;
};
} // namespace

// The setter is the last member and so is destroyed first: currentScript gets back its earlier
// value, perhaps an enclosing script, before the devices go.
MidiOutputPort::ScopedScript::ScopedScript(juce::Array<juce::MidiDeviceInfo> devicesToOffer,
                                           Receiver receiverOfAllPorts)
    : devices(std::move(devicesToOffer)),
      receiver(std::make_shared<const Receiver>(std::move(receiverOfAllPorts))),
      installed(currentScript, this)
{
}

juce::Array<juce::MidiDeviceInfo> MidiOutputPort::getAvailableDevices()
{
    return currentScript != nullptr ? currentScript->devices : juce::MidiOutput::getAvailableDevices();
}

std::unique_ptr<MidiOutputPort> MidiOutputPort::open(const juce::String& identifier)
{
    if (currentScript == nullptr)
    {
        auto output = juce::MidiOutput::openDevice(identifier);
        return output != nullptr ? std::make_unique<SystemPort>(std::move(output)) : nullptr;
    }

    for (const auto& device : currentScript->devices)
        if (device.identifier == identifier)
            return std::make_unique<ScriptedPort>(identifier, currentScript->receiver);

    return nullptr;
}
} // namespace Orvanta::Platform
