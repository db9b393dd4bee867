#pragma once

#include "playback/engines/EngineBlock.h"
#include "playback/engines/EngineKeys.h"
#include "playback/engines/audio/PluginSlot.h"
#include "playback/engines/midi/MidiEvents.h"

#include <array>

namespace Orvanta::Core::Sampler
{
class SoundManager;
}

namespace Orvanta::Playback
{
/** An engine's instrument, which is the sampler or a hosted plug-in, and the insert effects behind it.

    process() belongs to the audio thread and prepare() to any; the rest is for the message thread, which builds and
    destroys devices outside the lock and holds that only to swap them. */
class DeviceChain final
{
public:
    using Plugin = std::unique_ptr<pluginmanager::PluginInstance>;
    using Sampler = std::unique_ptr<Core::Sampler::SoundManager>;

    /** In the units of the sampler's setters. */
    struct SamplerControls
    {
        juce::ADSR::Parameters envelope {};
        float cutoff = 0.0f;
        float reverbAmount = 0.0f;
        float delayLevel = 0.0f;
        float powerGain = 0.0f;
    };

    DeviceChain();
    ~DeviceChain();

    void prepare(const ProcessingSettings& newSettings);

    /** These three prepare what they are given; null unloads. The two instruments replace each other. */
    void setSampler(Sampler newSampler);
    void setInstrumentPlugin(Plugin plugin);
    void setInsertPlugin(int slot, Plugin plugin);

    void swapInserts(int first, int second);

    /** Unloads every device. The state of each plug-in stays in its slot, waiting for the next instance. */
    void unloadKeepingStates();

    /** They hold from the next block on, also for a sampler that is loaded later. */
    void setSamplerControls(const SamplerControls& newControls);

    bool hasInstrument() const { return sampler != nullptr || instrument.plugin != nullptr; }
    PluginSlot& getInstrument() { return instrument; }
    const PluginSlot& getInstrument() const { return instrument; }
    PluginSlot& getInsert(int slot) { return inserts[static_cast<std::size_t>(slot)]; }
    const PluginSlot& getInsert(int slot) const { return inserts[static_cast<std::size_t>(slot)]; }

    /** An insert that produces MIDI changes `midi`; the instrument never does. */
    void process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, const Transport::PositionInfo& position);

private:
    ProcessingSettings getSettings() const;
    void prepareForInstalling(const Plugin& plugin) const;
    void prepareSampler(Core::Sampler::SoundManager& target, const ProcessingSettings& wanted);
    void swapInInstrument(Sampler newSampler, Plugin newPlugin);
    void applyChangedControls();

    /** Guards the next three. The audio thread only tries it. */
    mutable juce::SpinLock controlsLock;
    ProcessingSettings settings;
    SamplerControls controls;
    bool controlsChanged = false;

    /** Guards the pointers to the devices. */
    juce::SpinLock instrumentLock;
    Sampler sampler;
    PluginSlot instrument;
    std::array<PluginSlot, EngineKeys::numInserts> inserts;

    juce::MidiBuffer pluginMidi = MidiEvents::makeReservedBuffer();
};
} // namespace Orvanta::Playback
