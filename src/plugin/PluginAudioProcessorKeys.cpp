/*
 * Carries the binding and keys lock parameters to the bind model and the keys lock. The three
 * binding parameters each have their own handler, while both lock parameters are applied together
 * from their current values. When the arrangements change, the lock and the bound zone have to be
 * connected again.
 */
#include "plugin/PluginAudioProcessor.h"

#include "core/parameters/ParameterIds.h"
#include "playback/keys_lock/KeysLock.h"
#include "playback/parameters/ParamSet.h"
#include "plugin/parameters/GlobalParamSet.h"
#include "state/bind/Model.h"

// The bound keys and the keys lock.

namespace Orvanta::Plugin
{
namespace Ids = ParameterIds;
using Core::Parameters::truncateToInt;

void PluginAudioProcessor::createKeysJumpTable()
{
    // Value is deduced from the setter, so one lambda serves different argument types: 2.0 is
    // truncated to 2, then cast.
    const auto setHandler = [this]<typename Value>(const char* id, void (Bind::Model::*setter)(Value))
    {
        playbackParamSet->setHandler(id, [this, setter](float value)
                                     { std::invoke(setter, *bindModel, static_cast<Value>(truncateToInt(value))); });
    };

    // The bind zone and the keys lock are host parameters: see createGlobalJumpTable().
    setHandler(Ids::bindMode, &Bind::Model::setKeyLayout);
    setHandler(Ids::bindOctave, &Bind::Model::setOctave);
    setHandler(Ids::bindSemiTranspose, &Bind::Model::setSemitoneTranspose);
}

void PluginAudioProcessor::applyKeysLockParameters()
{
    const auto isOn = parameters->isOn(Ids::globalKeysLockPower);
    const auto type = static_cast<Playback::KeysLockType>(parameters->getInt(Ids::globalKeysLockType));

    keysLock->setBypassed(!isOn);
    keysLock->setType(type);
    bindModel->setKeysLockPower(isOn);
    bindModel->setKeysLockType(type);
    // Chord muting depends on the lock's power and type, so it is worked out again.
    updateLiveInputOverride();
}

void PluginAudioProcessor::connectKeysToArrangements()
{
    keysLock->setProject(*project, { arrangements.main->getUid(), arrangements.scaleChordSet->getUid() });
    // The zone keeps its value; it is set again for the effect of setting it, as the bind zone's
    // handler does.
    bindModel->setBoundZone(bindModel->getBoundZone());
}
} // namespace Orvanta::Plugin
