/*
 * Sets up a document with its engines and drives them block by block without an audio device. The
 * constructor sets rate and tempo first and then builds the manager, which replaceManager can swap
 * later. A block runs the transport's pending commands, hands the resulting position to the
 * manager and renders.
 */
#include "playback/engines/EngineRig.h"

namespace Orvanta::Testing
{
EngineRig::EngineRig(std::unique_ptr<Core::Sampler::SoundLibrary> sounds)
    : library(std::move(sounds)),
      ports({ juce::MidiDeviceInfo("A port", portId) },
            [this](const juce::String&, const juce::MidiBuffer& midi) { Playback::MidiEvents::addAll(portMidi, midi); })
{
    transport.setSampleRate(sampleRate);
    transport.setBpm(120.0f);
    plugins.setPlaybackConfig(sampleRate, maxBlockSize);
    replaceManager();
}

void EngineRig::replaceManager(Playback::EngineSequences sequences)
{
    // emplace destroys the old manager first, so references to its engines end here. The two
    // switches are passed as functions that read the rig's flags at each call.
    manager.emplace(Playback::EngineServices { undoManager, *library, plugins, keyboard, hostNoteOffs,
                                               [this] { return startsWithoutSound; },
                                               [this] { return isExternalMidiOutputDisabled; } },
                    arrangement().shared_from_this(), sequences);

    manager->prepareToPlay(sampleRate, maxBlockSize, audio.getNumChannels());
}

void EngineRig::restoreEngines(const Core::Sequencer::SerializedData& saved)
{
    replaceManager();
    manager->deserialize(saved)();
}

Playback::PlaybackEngine& EngineRig::engineOf(const Track& track) const
{
    if (auto* engine = manager->findEngineForTrack(track.getUid()))
        return *engine;

    throw std::out_of_range("The track has no engine");
}

Playback::PlaybackEngine& EngineRig::masterBus() const
{
    return *manager->getBusEngines().at(0);
}

void EngineRig::processBlock(int numSamples, const juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    // The last argument keeps the memory, so blocks up to maxBlockSize do not allocate.
    audio.setSize(audio.getNumChannels(), numSamples, false, false, true);
    audio.clear();
    portMidi.clear();

    transport.processPendingCommands();
    const auto record = transport.processBlock({}, numSamples, juce::dontSendNotification);
    manager->setPositionInfo(transport.getPositionInfo(), record);
    manager->processBlock(audio, midi);
}
} // namespace Orvanta::Testing
