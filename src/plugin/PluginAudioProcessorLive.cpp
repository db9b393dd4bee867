#include "plugin/PluginAudioProcessor.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/live/LivePlaybackEngine.h"
#include "playback/parameters/ParamSet.h"
#include "state/bind/Model.h"

namespace Orvanta::Plugin
{
namespace Ids = ParameterIds;
using Playback::LivePlaybackEngine;

std::unique_ptr<LivePlaybackEngine> PluginAudioProcessor::createLivePlaybackEngine()
{
    return std::make_unique<LivePlaybackEngine>(LivePlaybackEngine::Services {
        .project = *project,
        .transport = *transport,
        .keyboard = *keyboardStateManager,
        .keysLock = *keysLock,
        .bindings = bindModel->getSnapshots(),
        .sendToTrack = [this](Uid trackUid, const juce::MidiBuffer& midi)
        { withEngines([&](auto& manager) { manager.addMidiInput(trackUid, midi); }); },
        .getLiveInputRouting = [this] { return getLiveInputRouting(); },
        .pressKeyswitch = [this](int keyIndex) { pressKeyswitch(keyIndex); },
    });
}

void PluginAudioProcessor::createLiveJumpTable()
{
    const std::pair<const char*, void (LivePlaybackEngine::*)(bool)> switches[] {
        { Ids::playQuantize, &LivePlaybackEngine::setPlayQuantize },
        { Ids::playQuantizeTo, &LivePlaybackEngine::setQuantizeToChordDuration },
        { Ids::retrigger, &LivePlaybackEngine::setRetrigger },
        { Ids::latch, &LivePlaybackEngine::setLatch },
        { Ids::chordsOnly, &LivePlaybackEngine::setChordsOnly },
    };

    for (const auto& [id, setter] : switches)
        playbackParamSet->setHandler(id, [this, set = setter](float value)
                                     { std::invoke(set, *livePlayback, value > 0.5f); });
}

/** On the Variations page the keyswitches choose the voicing; elsewhere that of the bound zone unbinds it. */
void PluginAudioProcessor::pressKeyswitch(int keyIndex)
{
    constexpr auto noZone = static_cast<int>(Bind::Zone::none);

    if (chooseVoicingByKeyswitch(keyIndex))
        return;

    if (const auto zone = getBindZoneForKeyswitch(keyIndex); zone >= 0)
    {
        // The zone holds the value at once, also on the audio thread, where the host hears of it later: a second
        // press in the same block reads it and unbinds.
        const auto isBound = juce::roundToInt(parameters->getValue(Ids::bindZone)) == zone;
        parameters->setValue(Ids::bindZone, static_cast<float>(isBound ? noZone : zone));
    }
}
} // namespace Orvanta::Plugin
