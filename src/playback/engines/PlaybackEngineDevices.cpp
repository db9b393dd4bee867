#include "playback/engines/PlaybackEngine.h"

#include "playback/engines/EngineParameters.h"
#include "playback/engines/EngineServices.h"
#include "playback/sampler/SoundManager.h"
#include "pluginmanager/PluginManager.h"

namespace Orvanta::Playback
{
using Core::Sampler::SoundManager;
using Core::Sequencer::ActionContext;

namespace
{
constexpr float millisecondsPerSecond = 1000.0f;
constexpr float hundredPercent = 100.0f;

/** How wet the sampler's reverb is with the control at its top. A bank's own wet level is scaled by it as well on its
    way into the control, which the sounds are voiced for. */
constexpr float reverbDepth = 0.6f;

constexpr std::array soundParameters { EngineKeys::ParamType::attack,  EngineKeys::ParamType::decay,
                                       EngineKeys::ParamType::sustain, EngineKeys::ParamType::release,
                                       EngineKeys::ParamType::cutoff,  EngineKeys::ParamType::reverb,
                                       EngineKeys::ParamType::delay };

juce::String idOrMissing(const juce::String& id, bool isLoaded)
{
    return id.isEmpty() || isLoaded ? id : EngineKeys::missingId;
}

/** A state that waits for one plug-in is of no use to another. */
void choose(const LiveState::Choice& wanted, LiveState::Choice& current, PluginSlot& slot)
{
    if (wanted.id != current.id)
    {
        slot.waitingState.reset();
        current = wanted;
    }
}

void start(PluginSlot& slot, bool powered, bool opensEditor)
{
    slot.deliverWaitingState();
    slot.setPowered(powered);

    if (opensEditor)
        slot.showEditor();
}

void copyState(const PluginSlot& source, PluginSlot& target)
{
    if (source.plugin == nullptr || target.plugin == nullptr)
        return;

    target.waitingState = source.getState();
    target.deliverWaitingState();
}
} // namespace

void PlaybackEngine::setInstrumentId(const juce::String& id)
{
    if (isBus() || notifyGuard)
        return;

    const juce::ScopedValueSetter guard(notifyGuard, true);
    loadInstrument({ id }, Cause::choice);
    writeLiveState(ActionContext::userEdit());
}

juce::String PlaybackEngine::getInstrumentId() const
{
    return idOrMissing(liveState.instrument.id, hasInstrument());
}

void PlaybackEngine::showInstrumentEditor()
{
    devices.getInstrument().showEditor();
}

void PlaybackEngine::copyInstrumentFrom(const PlaybackEngine& source)
{
    const Core::Sequencer::UndoManager::ScopedTransaction transaction(services.undoManager, "Copy Instrument");

    setInstrumentId(source.getInstrumentId());
    copyState(source.devices.getInstrument(), devices.getInstrument());

    for (const auto type : soundParameters)
        setParameterValue(type, source.liveState[type]);
}

void PlaybackEngine::loadInstrument(const LiveState::Choice& wanted, Cause cause)
{
    auto& current = liveState.instrument;

    if (wanted.id == current.id && hasInstrument())
        return;

    choose(wanted, current, devices.getInstrument());

    if (SoundManager::isInternalInstrumentId(current.id.toStdString()))
        loadSound(current.id, cause);
    else
        devices.setInstrumentPlugin(createPlugin(current));

    start(devices.getInstrument(), liveState.isOn(ParamType::powered), cause != Cause::restore);
    notifyObservers(&Observer::instrumentChanged, *this, current.id, current.name);

    if (getInstrumentId() != current.id)
        notifyObservers(&Observer::instrumentChanged, *this, missingId, current.name);
}

void PlaybackEngine::loadSound(const juce::String& id, Cause cause)
{
    auto sampler = std::make_unique<SoundManager>(services.soundLibrary);
    sampler->loadSelectedSoundSamples(SoundManager::getInternalInstrumentIndex(id.toStdString()));

    if (cause == Cause::choice)
    {
        const auto envelope = sampler->getEnvelope();
        setParameterValue(ParamType::attack, envelope.attack * millisecondsPerSecond);
        setParameterValue(ParamType::decay, envelope.decay * millisecondsPerSecond);
        setParameterValue(ParamType::sustain, envelope.sustain * hundredPercent);
        setParameterValue(ParamType::release, envelope.release * millisecondsPerSecond);
        setParameterValue(ParamType::reverb, sampler->getReverbParameters().wetLevel * hundredPercent * reverbDepth);
        setParameterValue(ParamType::delay, 0.0f);
    }

    devices.setSampler(std::move(sampler));
}

void PlaybackEngine::updateSamplerControls()
{
    const juce::ADSR::Parameters envelope { liveState[ParamType::attack] / millisecondsPerSecond,
                                            liveState[ParamType::decay] / millisecondsPerSecond,
                                            liveState[ParamType::sustain] / hundredPercent,
                                            liveState[ParamType::release] / millisecondsPerSecond };

    devices.setSamplerControls({ .envelope = envelope,
                                 .cutoff = liveState[ParamType::cutoff],
                                 .reverbAmount = liveState[ParamType::reverb] * reverbDepth,
                                 .delayLevel = liveState[ParamType::delay] / hundredPercent,
                                 .powerGain = EngineParameters::toSwitchValue(liveState.isOn(ParamType::powered)) });
}

/** Gives the choice its plug-in's name. Null when the plug-in is unknown or fails to load. */
DeviceChain::Plugin PlaybackEngine::createPlugin(LiveState::Choice& choice) const
{
    const auto description =
        choice.id.isEmpty() ? std::nullopt : services.pluginManager.findPluginDescription(choice.id);

    if (!description)
        return nullptr;

    choice.name = description->name;
    return services.pluginManager.createPluginInstance(*description);
}

//======================================================================================================================
void PlaybackEngine::setInsertId(const juce::String& id, int slot)
{
    if (!isInsertSlot(slot) || notifyGuard)
        return;

    const juce::ScopedValueSetter guard(notifyGuard, true);
    loadInsert({ id }, slot, Cause::choice);
    writeLiveState(ActionContext::userEdit());
}

juce::String PlaybackEngine::getInsertId(int slot) const
{
    if (!isInsertSlot(slot))
        return {};

    return idOrMissing(liveState.insertAt(slot).choice.id, devices.getInsert(slot).plugin != nullptr);
}

juce::String PlaybackEngine::getInsertName(int slot) const
{
    return isInsertSlot(slot) ? liveState.insertAt(slot).choice.name : juce::String();
}

void PlaybackEngine::showInsertEditor(int slot)
{
    if (isInsertSlot(slot))
        devices.getInsert(slot).showEditor();
}

int PlaybackEngine::countLoadedInserts() const
{
    int count = 0;

    for (int slot = 0; slot < numInserts; ++slot)
        if (devices.getInsert(slot).plugin != nullptr)
            ++count;

    return count;
}

void PlaybackEngine::swapInsertIndices(int first, int second)
{
    if (!isInsertSlot(first) || !isInsertSlot(second) || notifyGuard)
        return;

    const juce::ScopedValueSetter guard(notifyGuard, true);
    exchangeInserts(first, second);
    writeLiveState(ActionContext::userEdit());
}

void PlaybackEngine::copyInsertFrom(const PlaybackEngine& source, int sourceSlot, int slot)
{
    if (!isInsertSlot(sourceSlot) || !isInsertSlot(slot))
        return;

    setInsertId(source.getInsertId(sourceSlot), slot);
    copyState(source.devices.getInsert(sourceSlot), devices.getInsert(slot));
}

void PlaybackEngine::loadInsert(const LiveState::Choice& wanted, int slot, Cause cause)
{
    auto& [current, powered] = liveState.insertAt(slot);
    auto& insert = devices.getInsert(slot);

    if (wanted.id == current.id && insert.plugin != nullptr)
        return;

    choose(wanted, current, insert);
    devices.setInsertPlugin(slot, createPlugin(current));
    start(insert, powered, cause != Cause::restore);
    announceInsert(slot, current.id);

    if (getInsertId(slot) != current.id)
        announceInsert(slot, missingId);
}

/** Moves the inserts that are only in the wrong slot: loading them again would lose their settings. */
void PlaybackEngine::restoreInsertOrder(const LiveState& wanted)
{
    const auto belongsIn = [&](int slot, int target)
    { return liveState.insertAt(slot).choice.id == wanted.insertAt(target).choice.id; };

    for (int target = 0; target < numInserts; ++target)
        for (int slot = 0; slot < numInserts && !belongsIn(target, target); ++slot)
            if (belongsIn(slot, target) && !belongsIn(slot, slot))
                exchangeInserts(slot, target);
}

void PlaybackEngine::exchangeInserts(int first, int second)
{
    std::swap(liveState.insertAt(first), liveState.insertAt(second));
    devices.swapInserts(first, second);

    for (const auto slot : { first, second })
        announceInsert(slot, liveState.insertAt(slot).choice.id);

    for (const auto slot : { first, second })
        updateInsertPoweredParameter(slot);
}

void PlaybackEngine::announceInsert(int slot, const juce::String& id)
{
    notifyObservers(&Observer::insertChanged, *this, id, slot, getInsertName(slot));
}
} // namespace Orvanta::Playback
