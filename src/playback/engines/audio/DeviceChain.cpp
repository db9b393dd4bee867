/*
 * Runs the instrument and then the inserts, in slot order, over one buffer. process() holds
 * instrumentLock for the whole block, so installing a device comes down to a pointer swap under
 * that lock, with the preparation done beforehand. Settings and sampler controls have a lock of
 * their own, which may be taken while instrumentLock is held but is never held while taking it;
 * the reverse order could deadlock.
 */
#include "playback/engines/audio/DeviceChain.h"

#include "playback/sampler/SoundManager.h"

namespace Orvanta::Playback
{
using Core::Sampler::SoundManager;
using SpinGuard = juce::SpinLock::ScopedLockType;

namespace
{
void apply(const DeviceChain::SamplerControls& controls, SoundManager& sampler)
{
    sampler.setAttack(controls.envelope.attack);
    sampler.setDecay(controls.envelope.decay);
    sampler.setSustain(controls.envelope.sustain);
    sampler.setRelease(controls.envelope.release);
    sampler.setCutoff(controls.cutoff);
    sampler.setReverbAmount(controls.reverbAmount);
    sampler.setDelayLevel(controls.delayLevel);
    sampler.setPowerGain(controls.powerGain);
}

void runInstrument(pluginmanager::PluginInstance& plugin, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                   const Transport::PositionInfo& position)
{
    plugin.setPosition(position);
    plugin.processInstrument(buffer, midi);
}

void runInsert(pluginmanager::PluginInstance& plugin, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
               const Transport::PositionInfo& position)
{
    plugin.setPosition(position);
    plugin.process(buffer, midi);
}
} // namespace

DeviceChain::DeviceChain() = default;
DeviceChain::~DeviceChain() = default;

void DeviceChain::prepare(const ProcessingSettings& newSettings)
{
    {
        // Stored before any device is prepared, so that a device installed from now on already
        // gets the new settings. The scope releases this lock before instrumentLock is taken.
        const SpinGuard guard(controlsLock);
        settings = newSettings;
    }

    // Held throughout, so that no block runs on a device that is being prepared.
    const SpinGuard guard(instrumentLock);

    if (sampler != nullptr)
        prepareSampler(*sampler, newSettings);

    if (instrument.plugin != nullptr)
    {
        instrument.plugin->prepareToPlay(newSettings.sampleRate, newSettings.blockSize);
        instrument.plugin->reset();
    }

    for (const auto& insert : inserts)
        if (insert.plugin != nullptr)
            insert.plugin->prepareToPlay(newSettings.sampleRate, newSettings.blockSize);
}

void DeviceChain::setSampler(Sampler newSampler)
{
    if (newSampler != nullptr)
        prepareSampler(*newSampler, getSettings());

    swapInInstrument(std::move(newSampler), nullptr);
}

void DeviceChain::setInstrumentPlugin(Plugin plugin)
{
    prepareForInstalling(plugin);
    swapInInstrument(nullptr, std::move(plugin));
}

void DeviceChain::setInsertPlugin(int slot, Plugin plugin)
{
    prepareForInstalling(plugin);

    const SpinGuard guard(instrumentLock);
    // The old plug-in ends up in the parameter, which outlives the guard, so it is destroyed after
    // the lock is released.
    getInsert(slot).plugin.swap(plugin);
}

void DeviceChain::swapInserts(int first, int second)
{
    const SpinGuard guard(instrumentLock);
    // Exchanges whole slots, so a waiting state moves along with its plug-in.
    std::swap(getInsert(first), getInsert(second));
}

void DeviceChain::unloadKeepingStates()
{
    // Has to be read before the plug-in is unloaded. A state that was never delivered is returned
    // as it is and so survives too. The next line also removes a sampler, since both instruments
    // are swapped together.
    instrument.waitingState = instrument.getState();
    setInstrumentPlugin(nullptr);

    for (int slot = 0; slot < EngineKeys::numInserts; ++slot)
    {
        getInsert(slot).waitingState = getInsert(slot).getState();
        setInsertPlugin(slot, nullptr);
    }
}

void DeviceChain::setSamplerControls(const SamplerControls& newControls)
{
    const SpinGuard guard(controlsLock);
    controls = newControls;
    // Stays set while no sampler is playing; prepareSampler() reads the controls regardless of it.
    controlsChanged = true;
}

void DeviceChain::process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                          const Transport::PositionInfo& position)
{
    const SpinGuard guard(instrumentLock);

    if (instrument.plugin != nullptr)
    {
        // The plug-in gets a copy, because it may change its MIDI, while the inserts and the
        // caller still need the original events.
        pluginMidi.clear();
        MidiEvents::addAll(pluginMidi, midi);
        runInstrument(*instrument.plugin, buffer, pluginMidi, position);
    }
    else if (sampler != nullptr)
    {
        applyChangedControls();
        sampler->updateTempo(position);
        sampler->render(buffer, midi);
    }

    for (const auto& insert : inserts)
        if (insert.plugin != nullptr)
            runInsert(*insert.plugin, buffer, midi, position);
}

ProcessingSettings DeviceChain::getSettings() const
{
    const SpinGuard guard(controlsLock);
    return settings;
}

void DeviceChain::prepareForInstalling(const Plugin& plugin) const
{
    // Null means unloading and needs no preparation.
    if (const auto current = getSettings(); plugin != nullptr)
        plugin->prepareToPlay(current.sampleRate, current.blockSize);
}

// Runs on a new sampler before it is installed, or on the current one under instrumentLock, so no
// block is rendering it meanwhile.
void DeviceChain::prepareSampler(SoundManager& target, const ProcessingSettings& wanted)
{
    const auto applyControls = [&]
    {
        const SpinGuard guard(controlsLock);
        apply(controls, target);
    };

    // Before, so that the gains start at their values; after, because the rate decides which cutoffs are taken.
    applyControls();
    target.prepareToPlay(wanted.sampleRate, wanted.blockSize, wanted.numChannels);
    applyControls();
}

void DeviceChain::swapInInstrument(Sampler newSampler, Plugin newPlugin)
{
    // Whichever instrument is not given arrives as null and so unloads its counterpart. Both old
    // devices are destroyed with the parameters, after the guard.
    const SpinGuard guard(instrumentLock);
    sampler.swap(newSampler);
    instrument.plugin.swap(newPlugin);
}

void DeviceChain::applyChangedControls()
{
    // If the message thread holds the lock, the flag stays set and the next block tries again;
    // with 512 samples at 48 kHz that is about 11 ms later. The caller has checked that there is a
    // sampler.
    if (const juce::SpinLock::ScopedTryLockType guard(controlsLock); guard.isLocked() && controlsChanged)
    {
        apply(controls, *sampler);
        controlsChanged = false;
    }
}
} // namespace Orvanta::Playback
