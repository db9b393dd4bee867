#include "plugin/PluginAudioProcessor.h"

#include "analysis/detection/AudioAnalyser.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Project.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/engines/midi/MidiEvents.h"
#include "playback/live/LivePlaybackEngine.h"
#include "playback/recording/MidiSequenceRecorder.h"
#include "playback/sampler/SoundManager.h"
#include "playback/transport/Metronome.h"
#include "pluginmanager/PluginManager.h"
#include "state/edit/EditChordManager.h"

namespace Orvanta::Plugin
{
namespace
{
constexpr int numMidiChannels = 16;
constexpr size_t reservedMidiBytes = 65536;
} // namespace

void PluginAudioProcessor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    const juce::ScopedLock lock(renderLock);
    hostSettings = { sampleRate, maximumBlockSize };

    if (!exporting)
        prepare(sampleRate, maximumBlockSize);
}

void PluginAudioProcessor::prepare(double sampleRate, int maximumBlockSize)
{
    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlockSize;

    soundManager->prepareToPlay(sampleRate, maximumBlockSize, getNumMainChannels());
    livePlayback->setSampleRate(sampleRate);
    audioAnalyser->setSampleRate(sampleRate);
    analysisBuffer.setSize(1, maximumBlockSize);
    transport->setSampleRate(sampleRate);
    pluginManager->setPlaybackConfig(sampleRate, maximumBlockSize);
    midiCapture->setSampleRate(sampleRate);
    recorder->setSampleRate(sampleRate);
    recordedMidi.ensureSize(reservedMidiBytes);
    wellFormedMidi.ensureSize(reservedMidiBytes);
    metronome->prepareToPlay(sampleRate);
    updateMetronomeMode();
    withEngines([&](auto& manager) { manager.prepareToPlay(sampleRate, maximumBlockSize, getNumMainChannels()); });
}

int PluginAudioProcessor::getNumMainChannels() const
{
    return std::max(getMainBusNumInputChannels(), getMainBusNumOutputChannels());
}

void PluginAudioProcessor::processBlock(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    if (const juce::ScopedTryLock lock(renderLock); lock.isLocked() && !exporting)
        renderUnlessRestoring(audio, midi);
    else
        renderSilence(audio, midi);
}

void PluginAudioProcessor::renderUnlessRestoring(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    if (const juce::ScopedTryLock lock(stateLock); lock.isLocked())
        renderBlock(audio, midi);
    else
        renderSilence(audio, midi);
}

void PluginAudioProcessor::renderBlock(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    dropMalformedMidi(midi);

    if (allNotesOffRequested.exchange(false))
        sendAllNotesOff(midi);

    // Offline, blocks come faster than the analysis could follow; and an export renders only our own sound.
    if (!exporting && !isNonRealtime())
        feedAudioAnalyser(audio);

    parameters->processAudioThreadQueue();
    audio.clear();

    const auto block = advanceTransport(audio.getNumSamples());
    runMidiChain(audio, midi, block);
    renderEngines(audio, midi, block);
    midiCapture->addBlock(midi, audio.getNumSamples());

    // Everything runs on behind a bypass, and so is in time when that ends.
    if (isSwitchedOff() && !exporting)
        audio.clear();

    measureLevels(audio);
    audio.setNotClear();

    // What the handlers make of the restored parameters is no edit of the user's.
    if (undoClearRequested.exchange(false))
        postUndoClear({});
}

void PluginAudioProcessor::renderSilence(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    audio.clear();
    midi.clear();
    soundManager->reset();
    measureLevels(audio);
}

void PluginAudioProcessor::sendAllNotesOff(juce::MidiBuffer& midi)
{
    midi.clear();

    for (int channel = 1; channel <= numMidiChannels; ++channel)
        midi.addEvent(juce::MidiMessage::allNotesOff(channel), 0);

    withEngines([](auto& manager) { manager.requestResetOfAllTracks(); });
}

/** The one door of the host's MIDI: what passes it has every data byte in range, so that no key, controller or value
    reaches past the tables of the live engine, the keys lock, the keyboard, the recorder, the chord edit or the
    detection. */
void PluginAudioProcessor::dropMalformedMidi(juce::MidiBuffer& midi)
{
    if (std::all_of(midi.begin(), midi.end(), Playback::MidiEvents::isWellFormed))
        return;

    wellFormedMidi.clear();

    for (const auto event : midi)
        if (Playback::MidiEvents::isWellFormed(event))
            wellFormedMidi.addEvent(event.data, event.numBytes, event.samplePosition);

    // No larger than before, and so no allocation.
    midi.clear();
    midi.addEvents(wellFormedMidi, 0, -1, 0);
}

juce::AudioPlayHead::PositionInfo PluginAudioProcessor::readPosition()
{
    if (isStandalone())
        return {};

    // The play head is only good inside the host's own callback, which an export is not.
    auto* hostPlayHead = getPlayHead();
    const auto host = exporting || hostPlayHead == nullptr ? getHostPosition() : hostPlayHead->getPosition();

    if (const juce::SpinLock::ScopedTryLockType lock(hostPositionLock); lock.isLocked())
        hostPosition = host;

    PositionInfo position;

    if (host && isSyncToDawEnabled())
        position = *host;
    else if (host)
        position.setTimeSignature(host->getTimeSignature());

    if (!position.getBpm())
        position.setBpm(parameters->getValue(ParameterIds::bpm));

    if (exporting)
        position.setIsPlaying(false);

    return position;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> PluginAudioProcessor::getHostPosition() const
{
    const juce::SpinLock::ScopedLockType lock(hostPositionLock);
    return hostPosition;
}

std::optional<double> PluginAudioProcessor::getHostTempo() const
{
    if (const auto host = getHostPosition(); host && isSyncToDawEnabled())
        if (const auto bpm = host->getBpm(); bpm && *bpm > 0.0)
            return *bpm;

    return {};
}

Playback::Transport::BlockRecord PluginAudioProcessor::advanceTransport(int numSamples)
{
    // An export starts the transport one block late: its first block only brings in the tempo.
    const auto takesCommandsLast = exporting.load();

    if (!takesCommandsLast)
        transport->processPendingCommands();

    const auto block = transport->processBlock(readPosition(), numSamples);

    if (takesCommandsLast)
        transport->processPendingCommands();

    const auto [numerator, denominator] = transport->getTimeSignature();
    project->setTimeSignature({ numerator, denominator });

    if (const auto bpm = transport->getBpm(); bpm > 0.0)
    {
        project->setTempo(bpm);
        midiCapture->setBpm(bpm);
        recorder->setBpm(bpm);
    }

    return block;
}

void PluginAudioProcessor::runMidiChain(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi,
                                        const BlockRecord& block)
{
    // What the user plays during an export is not part of the song: the on-screen keys are dropped, and the views'
    // requests wait until it is over.
    const auto injectOnScreenKeys = !exporting;
    const auto numSamples = audio.getNumSamples();

    editChordManager->processMidi(midi);
    keyboardState.processNextMidiBuffer(midi, 0, numSamples, injectOnScreenKeys);
    midiAnalyser->processMidi(midi);

    // Only this thread writes the host's position, and so needs no lock to read it.
    livePlayback->setPositionInfo(transport->getPositionInfo(), isSyncToDawEnabled() ? juce::nullopt : hostPosition);
    livePlayback->processBlock(numSamples, midi, block);

    recorder->processBlock(midi, numSamples, recordedMidi, block);
    metronome->processBlock(audio, numSamples, block, recorder->getState() == MidiSequenceRecorder::State::recording);
}

void PluginAudioProcessor::renderEngines(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi,
                                         const BlockRecord& block)
{
    const std::scoped_lock lock(engineMutex);

    if (engines == nullptr)
    {
        midi.clear();
        return;
    }

    if (const auto trackUid = engines->getMidiInputTrack(); trackUid != Core::Sequencer::noUid && !midi.isEmpty())
    {
        engines->addMidiInput(trackUid, midi);
        midi.clear();
    }

    engines->setPositionInfo(transport->getPositionInfo(), block);
    engines->processBlock(audio, midi);
    sendToHost(engines->getMidiOutputBuffer(), midi);
}

void PluginAudioProcessor::sendToHost(const juce::MidiBuffer& events, juce::MidiBuffer& midi)
{
    const auto isCutOff = exporting || isSwitchedOff();

    if (isCutOff)
        outgoingNotes.requestEnd();

    if (exporting)
        midi.clear();
    else if (isCutOff)
        outgoingNotes.send({}, midi);
    else
        outgoingNotes.send(events, midi);
}

void PluginAudioProcessor::measureLevels(const juce::AudioBuffer<float>& audio)
{
    const auto peakOf = [&](int channel) { return audio.getMagnitude(channel, 0, audio.getNumSamples()); };
    const auto left = audio.getNumChannels() > 0 ? peakOf(0) : 0.0f;

    leftLevel = left;
    rightLevel = audio.getNumChannels() > 1 ? peakOf(1) : left;
}

void PluginAudioProcessor::getOutputLevels(float& left, float& right) const
{
    left = leftLevel;
    right = rightLevel;
}
} // namespace Orvanta::Plugin
