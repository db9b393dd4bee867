#include "playback/engines/PlaybackEngine.h"

#include "playback/engines/EngineParameters.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/sampler/SoundManager.h"

namespace Orvanta::Playback
{
using Core::Sequencer::ActionContext;

PlaybackEngine::PlaybackEngine(PlaybackEngineManager& owner, SoloCheck isOtherEngineSoloed)
    : manager(owner),
      services(owner.getServices()),
      soloCheck(std::move(isOtherEngineSoloed)),
      properties(services.undoManager),
      midiOutput(services.hostNoteOffs)
{
    initParameters();
    updateSamplerControls();
}

PlaybackEngine::PlaybackEngine(PlaybackEngineManager& owner, Uid uid, Type type, std::shared_ptr<Track> trackToPlay,
                               SoloCheck isOtherEngineSoloed)
    : PlaybackEngine(owner, std::move(isOtherEngineSoloed))
{
    const Core::Sequencer::UndoManager::ScopedSuspend suspend(services.undoManager);

    setUid(uid);
    engineType = type;
    properties.set(Keys::engineType, static_cast<int>(type), ActionContext::silent());

    if (type == Type::master)
        properties.set(Keys::name, std::string("Master"), ActionContext::silent());

    if (type == Type::track)
    {
        loadDefaultSound();
        attachTrack(std::move(trackToPlay));
    }

    // The first edit needs a state for its undo to go back to.
    writeLiveState(ActionContext::silent());
}

PlaybackEngine::~PlaybackEngine() = default;

juce::String PlaybackEngine::getName() const
{
    return properties.get<std::string>(Keys::name);
}

PlaybackEngine::Uid PlaybackEngine::getTrackUid() const
{
    return track != nullptr ? track->getUid() : Core::Sequencer::noUid;
}

void PlaybackEngine::attachTrack(std::shared_ptr<Track> newTrack)
{
    if (newTrack == nullptr)
        return;

    track = std::move(newTrack);
    trackObserver.emplace(*this, *track);
    properties.set(Keys::attachedTrack, track->getUid(), ActionContext::silent());

    if (manager.holdsSequencesBack())
        sequenceIsStale = true;
    else
        updateSequence();
}

void PlaybackEngine::updateSequence()
{
    sequenceIsStale = false;
    cancelPendingUpdate();

    if (track == nullptr)
        return;

    Core::Sequencer::NoteEvents sequence;
    track->renderNoteEvents(sequence);
    midi.setSequence(sequence);
}

void PlaybackEngine::updateSequenceIfStale()
{
    if (sequenceIsStale)
        updateSequence();
}

void PlaybackEngine::requestSequenceUpdate()
{
    if (track == nullptr)
        return;

    if (manager.holdsSequencesBack())
    {
        sequenceIsStale = true;
        return;
    }

    auto& undoManager = track->getUndoManager();

    if (!undoManager.isEditInProgress())
    {
        updateSequence();
        return;
    }

    if (std::exchange(sequenceIsStale, true))
        return;

    undoManager.runWhenEditEnds(
        [engine = juce::WeakReference<PlaybackEngine>(this)]
        {
            if (engine != nullptr && engine->sequenceIsStale)
                engine->updateSequence();
        });

    // An edit can stay open across messages, as a drag does; it is heard as it goes.
    triggerAsyncUpdate();
}

void PlaybackEngine::handleAsyncUpdate()
{
    updateSequenceIfStale();
}

void PlaybackEngine::loadDefaultSound()
{
    constexpr auto bank = Core::Sampler::SoundLibrary::defaultBankIndex;

    if (!services.startsWithoutSound() && services.soundLibrary.hasSound(bank))
        setInstrumentId(Core::Sampler::SoundManager::makeInternalInstrumentId(bank));
}

//======================================================================================================================
void PlaybackEngine::initParameters()
{
    for (int index = 0; index < numParameters; ++index)
    {
        auto record = EngineParameters::getRecords()[static_cast<std::size_t>(index)];
        record.onChange = [this, index](float value) { applyParameter(static_cast<ParamType>(index), value); };
        addParameter(std::move(record));
    }

    for (int slot = 0; slot < numInserts; ++slot)
    {
        auto record = EngineParameters::makeInsertPoweredRecord(slot);

        record.onChange = [this, slot](float value)
        {
            liveState.insertAt(slot).powered = EngineParameters::isOn(value);
            devices.getInsert(slot).setPowered(EngineParameters::isOn(value));
        };

        addParameter(std::move(record));
    }
}

void PlaybackEngine::addParameter(Core::Parameters::ParamData record)
{
    auto attachment = std::make_shared<Core::Parameters::DynamicAttachment>(services.undoManager, std::move(record));
    parameterObservers.emplace_back(*this, *attachment);
    parameters.emplace(attachment->getParamData().id, attachment);
}

std::shared_ptr<Core::Parameters::DynamicAttachment> PlaybackEngine::getParameter(const juce::String& id) const
{
    const auto found = parameters.find(id);
    return found != parameters.end() ? found->second : nullptr;
}

void PlaybackEngine::setParameterValue(ParamType type, float value)
{
    if (const auto parameter = getParameter(getParamId(type)))
        parameter->setValueAsCompleteGesture(value);
}

void PlaybackEngine::updateInsertPoweredParameter(int slot)
{
    getParameter(getInsertParamId(InsertParamType::powered, slot))
        ->setValueAsCompleteGesture(EngineParameters::toSwitchValue(liveState.insertAt(slot).powered));
}

void PlaybackEngine::onAttachmentParameterChanged(IAttachment& attachment, float value, bool startsChange)
{
    attachment.getParamData().onChange(value);

    if (!notifyGuard)
        writeLiveState(ActionContext::userEdit().withNewTransaction(startsChange));
}

void PlaybackEngine::applyParameter(ParamType type, float value)
{
    constexpr float fullPan = 100.0f;

    liveState[type] = value;

    strip.setVolume(liveState[ParamType::volume]);
    strip.setPan(liveState[ParamType::pan] / fullPan);
    soloed = liveState.isOn(ParamType::solo);
    muted = liveState.isOn(ParamType::mute);
    updateSamplerControls();

    if (type == ParamType::powered)
        devices.getInstrument().setPowered(liveState.isOn(type));
}

//======================================================================================================================
int PlaybackEngine::getOutputChannel() const
{
    return properties.get(Keys::outputChannel, MidiOutputStage::defaultChannel);
}

void PlaybackEngine::setOutputChannel(int channel)
{
    properties.set(Keys::outputChannel, channel, ActionContext::userEdit());
}

void PlaybackEngine::setMidiOutputName(const juce::String& name)
{
    liveState.outputName = name;
    updateMidiOutputDevice();
    writeLiveState(ActionContext::userEdit());
}

void PlaybackEngine::updateMidiOutputDevice()
{
    const auto& name = liveState.outputName;
    midiOutput.setDevice(name.isEmpty() || name == hostOutputName ? nullptr : manager.getMidiOutputDevice(name));
    manager.closeUnusedMidiOutputs();
}
} // namespace Orvanta::Playback
