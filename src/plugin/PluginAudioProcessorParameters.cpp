#include "plugin/PluginAudioProcessor.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/StateIds.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/UndoManager.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/keys_lock/KeysLockType.h"
#include "playback/live/LivePlaybackEngine.h"
#include "playback/recording/MidiCaptureBuffer.h"
#include "playback/sampler/SoundManager.h"
#include "playback/transport/Metronome.h"
#include "plugin/document/GlobalTransforms.h"
#include "plugin/document/ParameterEdit.h"
#include "plugin/parameters/ProcessorParameters.h"
#include "plugin/preferences/Preferences.h"
#include "state/bind/Model.h"
#include "state/browse/AllScalesFilters.h"
#include "sync/SyncManager.h"

// Handlers run on the audio thread, at the start of the block after a change; all of them in the first block. Those
// that touch the document go through `deferredHandlers`.

namespace Orvanta::Plugin
{
namespace Ids = ParameterIds;

namespace
{
constexpr float off = 0.0f;

bool isOn(float value)
{
    return value > 0.5f;
}

/** Where a handler runs: those that touch the document are deferred to the message thread. */
enum class HandlerThread
{
    message,
    audio
};
} // namespace

void PluginAudioProcessor::registerParameters()
{
    ProcessorParameters own;

    createGlobalJumpTable();
    createPlaybackJumpTable();
    createKeysJumpTable();
    createLiveJumpTable();
    createSuggestJumpTable(own);
    createTransportJumpTable(own);
    createWorkspaceJumpTable(own);
    createEditingJumpTable(own);
    createDetectionJumpTable(own);

    std::vector<Core::Parameters::ParamData> scaleFilters;
    State::AllScalesFilters::appendParamData(scaleFilters);

    const auto records = own.makeRegistrationList(*preferences, *globalParamSet, *playbackParamSet,
                                                  suggestParamSet->getParams(), scaleFilters);
    parameters->init(records, *this, StateIds::root);
    parameters->onEdited = [this](const juce::String& id, float before, float after)
    { recordParameterEdit(id, before, after); };
    allScalesFilters->addParameterListeners();
}

/** Only the user's own edits are undo steps, never what the host automates: of the host parameters, switching motion
    or humanize on or off, as switching the transforms themselves is. */
void PluginAudioProcessor::recordParameterEdit(const juce::String& id, float before, float after)
{
    if (id == Ids::globalMotionPower || id == Ids::globalHumanizePower)
        undoManager->perform(std::make_unique<ParameterEdit>(*parameters, id, before, after),
                             "PluginAudioProcessor::recordParameterEdit");
}

void PluginAudioProcessor::createGlobalJumpTable()
{
    const auto globalTransformCallback = [this](void (GlobalTransforms::*setter)(float))
    { return [this, setter](float value) { std::invoke(setter, *globalTransforms, value); }; };

    const auto followKeysLock = [this](float) { applyKeysLockParameters(); };

    // Every host parameter but the bypass, which acts on the output alone.
    const struct
    {
        const char* id;
        std::function<void(float)> follow;
        HandlerThread thread;
    } effects[] {
        { Ids::globalMotionPower, globalTransformCallback(&GlobalTransforms::setMotionPower), HandlerThread::message },
        { Ids::globalMotionArpTiming, globalTransformCallback(&GlobalTransforms::setArpeggioTiming),
          HandlerThread::message },
        { Ids::globalMotionExpressionTiming, globalTransformCallback(&GlobalTransforms::setExpressionTiming),
          HandlerThread::message },
        { Ids::globalHumanizePower, globalTransformCallback(&GlobalTransforms::setHumanizePower),
          HandlerThread::message },
        { Ids::globalHumanizeType, globalTransformCallback(&GlobalTransforms::setHumanizeType),
          HandlerThread::message },
        { Ids::globalHumanizeTiming, globalTransformCallback(&GlobalTransforms::setHumanizeTiming),
          HandlerThread::message },
        { Ids::globalHumanizeAmount, globalTransformCallback(&GlobalTransforms::setHumanizeAmount),
          HandlerThread::message },
        { Ids::globalKeysLockPower, followKeysLock, HandlerThread::audio },
        { Ids::globalKeysLockType, followKeysLock, HandlerThread::audio },
        { Ids::globalVoiceGroupingPower, [this](float power) { applyVoiceGroupingPower(power); },
          HandlerThread::message },
        { Ids::globalVoiceGroupingType, globalTransformCallback(&GlobalTransforms::setVoiceGroupingType),
          HandlerThread::message },
        { Ids::bindZone, [this](float) { bindModel->setBoundZone(bindModel->getBoundZone()); }, HandlerThread::audio },
    };

    for (const auto& [id, follow, thread] : effects)
    {
        const auto effect = hostParameterEffects.size();
        auto& set = globalParamSet->indexOf(id) >= 0 ? static_cast<Core::Parameters::ParameterSet&>(*globalParamSet)
                                                     : *playbackParamSet;
        const auto isDeferred = thread == HandlerThread::message;

        if (isDeferred)
            set.setHandler(id,
                           deferredHandlers.add([this, effect](float) { followHostParameterOnceRestored(effect); }));
        else
            set.setHandler(id, follow);

        hostParameterEffects.push_back({ .id = id, .follow = follow, .isDeferred = isDeferred });
    }
}

/** Once a state has been handed over, the host parameters hold values meant for its song, which has yet to be
    restored: whatever the host sets from then on is meant for it too. An effect that would reach the song meanwhile
    reaches the one that is about to be replaced, where a rule that depends on the song, such as voice grouping's
    refusal while a chord is edited, would be judged against the wrong song and could set the parameter back. So it
    waits for the restore, and then takes the value that the parameter holds. */
void PluginAudioProcessor::followHostParameterOnceRestored(std::size_t effect)
{
    if (std::exchange(hostParameterEffects[effect].isAwaitingRestore, true))
        return;

    pendingRestores.callWhenApplied(
        [this, effect]
        {
            hostParameterEffects[effect].isAwaitingRestore = false;
            followHostParameter(effect);
        });
}

/** Not the value that a block saw: a restore may have come in between. */
void PluginAudioProcessor::followHostParameter(std::size_t effect)
{
    auto& [id, follow, isDeferred, isAwaitingRestore, valueFollowed] = hostParameterEffects[effect];
    valueFollowed = parameters->getValue(id);
    follow(valueFollowed);
}

/** For the end of the restores. A host may move a parameter after a restore has given the song its value and before
    the restore is over, while a save still holds the state that waits, with the value moved: the move is meant for
    the restored song. A block brings it there through the parameter's handler, but in a host that plays none, a
    validator say, the song would go on doing other than its parameters. What the song took is compared, not what the
    parameter held before: it may have moved and come back meanwhile. */
void PluginAudioProcessor::followHostParametersMovedSinceTheyWereFollowed()
{
    for (std::size_t effect = 0; effect < hostParameterEffects.size(); ++effect)
        if (const auto& [id, follow, isDeferred, isAwaitingRestore, valueFollowed] = hostParameterEffects[effect];
            isDeferred && !isAwaitingRestore && parameters->getValue(id) != valueFollowed)
            followHostParameter(effect);
}

void PluginAudioProcessor::syncGlobalTransforms()
{
    for (std::size_t effect = 0; effect < hostParameterEffects.size(); ++effect)
        followHostParameter(effect);
}

void PluginAudioProcessor::createPlaybackJumpTable()
{
    const auto updateSequences = deferredHandlers.add(
        [this](float)
        {
            // Not under the engine mutex, which the audio thread would wait for.
            if (const auto manager = getPlaybackEngineManager())
                manager->updateAllSequences();
        });

    const auto applyDefaultVelocity = [this, updateSequences](float velocity)
    {
        const auto previous = project->getDefaultVelocity();
        project->setDefaultVelocity(velocity / Core::Sequencer::highestVelocity);

        // Every restore gives each parameter its value again: the tracks, rendered once there, are rendered anew only
        // for another velocity.
        if (project->getDefaultVelocity() != previous)
            updateSequences(velocity);
    };

    const auto applyChordDuration = [this](float) { applyChordDurationInPpq(getChordDurationInPpq()); };

    playbackParamSet->setHandler(Ids::chordDuration, deferredHandlers.add(applyChordDuration));
    playbackParamSet->setHandler(Ids::defaultVelocity, applyDefaultVelocity);
    playbackParamSet->setHandler(Ids::keysLockChordMute, [this](float) { updateLiveInputOverride(); });
}

void PluginAudioProcessor::createTransportJumpTable(ProcessorParameters& own)
{
    own.setHandler(Ids::power, [this](float value) { powered = isOn(value); });
    own.setHandler(Ids::hostBypass, [this](float value) { bypassed = isOn(value); });
    own.setHandler(Ids::metronomeEnabled, [this](float) { updateMetronomeMode(); });
    own.setHandler(Ids::metronomeMode, [this](float) { updateMetronomeMode(); });
    own.setHandler(Ids::metronomeVolume, [this](float decibels) { metronome->setVolume(decibels); });
    own.setHandler(Ids::captureMidi, [this](float value) { midiCapture->setActive(isOn(value)); });
    own.setHandler(Ids::autoSync,
                   [this](float value)
                   {
                       if (syncManager != nullptr)
                           syncManager->setAutoSync(isOn(value));
                   });

    if (isStandalone())
    {
        own.setHandler(Ids::bpm, [this](float bpm) { transport->setBpm(bpm); });
        own.setHandler(Ids::timeSignatureNumerator, [this](float) { applyTimeSignatureParameters(); });
        own.setHandler(Ids::timeSignatureDenominator, [this](float) { applyTimeSignatureParameters(); });
    }
}

void PluginAudioProcessor::createWorkspaceJumpTable(ProcessorParameters& own)
{
    own.setHandler(Ids::mainTabs, [this](float) { parameters->setValue(Ids::suggestOpen, off); });
    own.setHandler(Ids::recordingModes, [this](float) { parameters->setValue(Ids::detectRecording, off); });
}

void PluginAudioProcessor::applyTimeSignatureParameters()
{
    const auto& denominators = parameters->getParamData(Ids::timeSignatureDenominator).choices;
    const auto choice = std::clamp(parameters->getInt(Ids::timeSignatureDenominator), 0, denominators.size() - 1);

    transport->setTimeSignature(parameters->getInt(Ids::timeSignatureNumerator), denominators[choice].getIntValue());
}

void PluginAudioProcessor::updateTimeSignatureParameters()
{
    const auto [numerator, denominator] = transport->getTimeSignature();
    const auto choice =
        parameters->getParamData(Ids::timeSignatureDenominator).choices.indexOf(juce::String(denominator));

    if (isStandalone() || choice < 0)
        return;

    parameters->setValue(Ids::timeSignatureNumerator, static_cast<float>(numerator));
    parameters->setValue(Ids::timeSignatureDenominator, static_cast<float>(choice));
}

void PluginAudioProcessor::updateMetronomeMode()
{
    using Playback::Metronome;

    metronome->setMode(parameters->isOn(Ids::metronomeEnabled)
                           ? Metronome::modeForChoice(parameters->getInt(Ids::metronomeMode))
                           : Metronome::Mode::off);
}

void PluginAudioProcessor::updateLiveInputOverride()
{
    const auto lockType = static_cast<Playback::KeysLockType>(parameters->getInt(Ids::globalKeysLockType));
    const auto mutesChords = followsChords(lockType) && parameters->isOn(Ids::globalKeysLockPower)
                             && parameters->isOn(Ids::keysLockChordMute);

    livePlayback->setChordMute(mutesChords);
    withEngines([mutesChords](auto& manager) { manager.setLiveInputOverride(mutesChords); });
}

void PluginAudioProcessor::applyPreferencesToParameters()
{
    for (const auto& id : ProcessorParameters::getPreferenceParameterIds())
        if (const auto stored = preferences->get(id); !stored.isVoid())
            parameters->setValue(id, static_cast<float>(stored));

    applyDefaultInstrumentPreference();
}

void PluginAudioProcessor::applyDefaultInstrumentPreference()
{
    using namespace Core::Sampler;

    const auto wantsNoSound = preferences->get(Ids::defaultInstrumentNoSound);

    if (wantsNoSound.isVoid())
        return;

    for (const auto& track : arrangements.main->getTracks())
    {
        auto* engine = engines->findEngineForTrack(track->getUid());

        if (engine == nullptr)
            continue;

        if (static_cast<bool>(wantsNoSound))
            engine->setInstrumentId({});
        else if (!engine->hasInstrument() && soundLibrary->hasSound(SoundLibrary::defaultBankIndex))
            engine->setInstrumentId(SoundManager::makeInternalInstrumentId(SoundLibrary::defaultBankIndex));
    }
}
} // namespace Orvanta::Plugin
