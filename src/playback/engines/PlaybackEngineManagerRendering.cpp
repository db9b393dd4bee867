#include "playback/engines/PlaybackEngineManager.h"

#include "playback/keyboard/KeyboardStateManager.h"

namespace Orvanta::Playback
{
using SpinGuard = juce::SpinLock::ScopedLockType;

void PlaybackEngineManager::prepareToPlay(double sampleRate, int blockSize, int numChannels)
{
    const SpinGuard guard(lock);
    settings = { sampleRate, blockSize, numChannels };

    for (const auto& [uid, engine] : engines)
        engine->prepareToPlay(settings);
}

void PlaybackEngineManager::setMidiInputTrack(Uid trackUid)
{
    if (const auto previous = midiInputTrackUid.exchange(trackUid); previous != trackUid)
        requestReset(previous);
}

void PlaybackEngineManager::setLiveInputOverride(bool isOverridden)
{
    const SpinGuard guard(lock);
    liveInputOverride = isOverridden;

    if (auto* engine = getEngine(masterTrackEngineUid))
        engine->requestReset();
}

void PlaybackEngineManager::requestReset(Uid trackUid)
{
    const SpinGuard guard(lock);

    if (auto* engine = findEngineForTrack(trackUid))
        engine->requestReset();
}

void PlaybackEngineManager::requestResetOfAllTracks()
{
    const SpinGuard guard(lock);

    for (const auto& [uid, engine] : engines)
        engine->requestReset();
}

void PlaybackEngineManager::addMidiInput(Uid trackUid, const juce::MidiBuffer& midi)
{
    const SpinGuard guard(lock);

    if (auto* engine = findEngineForTrack(trackUid))
        engine->addMidiToBlock(midi);
}

void PlaybackEngineManager::setPositionInfo(const Transport::PositionInfo& position,
                                            const Transport::BlockRecord& record)
{
    block = { .position = position, .record = record };
}

void PlaybackEngineManager::processBlock(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& blockMidi)
{
    const SpinGuard guard(lock);
    hostMidiOutput.clear();

    if (buffer.getNumSamples() > 0)
        services.hostNoteOffs.moveInto(hostMidiOutput);

    for (const auto& [identifier, device] : midiOutputDevices)
        device->beginBlock();

    renderEngines(buffer, blockMidi);
    showSoundingKeys();

    for (const auto& [identifier, device] : midiOutputDevices)
        device->sendBlock();
}

void PlaybackEngineManager::renderEngines(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& blockMidi)
{
    allNotesOffMidi.clear();

    for (const auto event : blockMidi)
        if (MidiEvents::isAllNotesOff(event))
            MidiEvents::add(allNotesOffMidi, event);

    const MidiOutputStage::Destinations destinations { .host = hostMidiOutput,
                                                       .arePortsEnabled = !services.isExternalMidiOutputDisabled() };

    for (const auto& [uid, engine] : engines)
    {
        const auto playsMasterTrack = uid == masterTrackEngineUid;
        block.liveInputOverride = playsMasterTrack && liveInputOverride;

        if (!engine->isBus())
            engine->processBlock(buffer, playsMasterTrack ? blockMidi : allNotesOffMidi, block, destinations);
        else if (engine->getType() != PlaybackEngine::Type::master)
            engine->processBusBlock(buffer, block);
    }

    if (auto* master = findMasterEngine())
        master->processBusBlock(buffer, block);
}

/** Writes only the changes, since a view that polled between clearing and marking would flicker. */
void PlaybackEngineManager::showSoundingKeys()
{
    MidiEvents::KeySet sounding;

    for (const auto& [uid, engine] : engines)
        sounding |= engine->getAudibleKeys();

    const auto changed = std::exchange(shownKeys, sounding) ^ sounding;

    for (std::size_t key = 0; key < changed.size(); ++key)
        if (changed[key])
            services.keyboard.setKey(static_cast<int>(key), KeyLayer::arrangementPlayback, sounding[key]);
}
} // namespace Orvanta::Playback
