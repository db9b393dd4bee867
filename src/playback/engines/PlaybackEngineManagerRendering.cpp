/*
 * Takes settings and requests from any thread and renders the block on the audio thread. For a
 * block, live MIDI and the position come first; processBlock() then mixes the track engines into
 * the buffer, directly or through lanes, runs each bus over the sum so far and the master last,
 * and shows the sounding keys. The lock is held for the whole block, so settings, resets and
 * changes to the maps fall between blocks.
 */
#include "playback/engines/PlaybackEngineManager.h"

#include "playback/keyboard/KeyboardStateManager.h"

namespace Orvanta::Playback
{
using SpinGuard = juce::SpinLock::ScopedLockType;

void PlaybackEngineManager::prepareToPlay(double sampleRate, int blockSize, int numChannels)
{
    // Storing the settings and preparing the engines under one lock lets prepareAndInsert() rely
    // on its comparison: an engine is either in this loop or sees the new settings.
    const SpinGuard guard(lock);
    settings = { sampleRate, blockSize, numChannels };

    for (const auto& [uid, engine] : engines)
        engine->prepareToPlay(settings);
}

void PlaybackEngineManager::setMidiInputTrack(Uid trackUid)
{
    // Called without the lock, which requestReset() takes itself. With noUid as the previous track
    // no engine is found and nothing is reset.
    if (const auto previous = midiInputTrackUid.exchange(trackUid); previous != trackUid)
        requestReset(previous);
}

void PlaybackEngineManager::setLiveInputOverride(bool isOverridden)
{
    // Under the lock the flag and the reset reach the same block, so no block sees one without the
    // other.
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
    // Needs no lock, as only the audio thread uses the block. Assigning it whole also resets the
    // fields not named here.
    block = { .position = position, .record = record };
}

void PlaybackEngineManager::processBlock(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& blockMidi)
{
    const SpinGuard guard(lock);
    hostMidiOutput.clear();

    // An empty block leaves the note-offs waiting for one that has samples.
    if (buffer.getNumSamples() > 0)
        services.hostNoteOffs.moveInto(hostMidiOutput);

    for (const auto& [identifier, device] : midiOutputDevices)
        device->beginBlock();

    // Engines that share a port would write its buffer at once.
    renderEngines(buffer, blockMidi, midiOutputDevices.empty() ? lentWorkers : nullptr);
    showSoundingKeys();

    for (const auto& [identifier, device] : midiOutputDevices)
        device->sendBlock();
}

void PlaybackEngineManager::renderEngines(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& blockMidi,
                                          EngineWorkers* workers)
{
    allNotesOffMidi.clear();

    for (const auto event : blockMidi)
        if (MidiEvents::isAllNotesOff(event))
            MidiEvents::add(allNotesOffMidi, event);

    // Read once, so that all engines of a block go by the same answer.
    arePortsEnabled = !services.isExternalMidiOutputDisabled();
    block.liveInputOverride = false;
    // The two blocks differ only in the override, which is meant for the master track's engine
    // alone.
    liveInputBlock = block;
    liveInputBlock.liveInputOverride = liveInputOverride;
    int numLanes = 0;

    for (const auto& [uid, engine] : engines)
    {
        const auto playsMasterTrack = uid == masterTrackEngineUid;
        const auto& midiIn = playsMasterTrack ? blockMidi : allNotesOffMidi;
        const auto& engineBlock = playsMasterTrack ? liveInputBlock : block;

        if (engine->isBus())
        {
            // A bus works on the sum of the tracks before it.
            if (engine->getType() != PlaybackEngine::Type::master)
            {
                // Lanes gathered so far must be in the buffer before the bus reads it. With tracks
                // 2 and 3, bus 4 and track 5, lanes 0 and 1 are added, the bus runs, and track 5
                // starts again at lane 0.
                renderSideBySide(buffer, workers, std::exchange(numLanes, 0));
                engine->processBusBlock(buffer, block);
            }
        }
        else if (workers != nullptr)
        {
            if (lanes.size() <= static_cast<std::size_t>(numLanes))
                lanes.push_back(std::make_unique<Lane>());

            auto& lane = *lanes[static_cast<std::size_t>(numLanes++)];
            // The pointers hold until the lanes are rendered, since they name the caller's buffer
            // or members of the manager.
            lane.engine = engine.get();
            lane.midiIn = &midiIn;
            lane.block = &engineBlock;
        }
        else
        {
            renderTrack(*engine, buffer, midiIn, engineBlock, hostMidiOutput);
        }
    }

    renderSideBySide(buffer, workers, numLanes);

    // The master may come early in the map, with uid 1 for instance, so the loop skips it and it
    // runs here over the full sum.
    if (auto* master = findMasterEngine())
        master->processBusBlock(buffer, block);
}

// May run on several threads at once, so what it passes for writing comes from the caller, and the
// shared arePortsEnabled is only read.
void PlaybackEngineManager::renderTrack(PlaybackEngine& engine, juce::AudioBuffer<float>& buffer,
                                        const juce::MidiBuffer& midiIn, const EngineBlock& engineBlock,
                                        juce::MidiBuffer& hostMidi)
{
    engine.processBlock(buffer, midiIn, engineBlock,
                        MidiOutputStage::Destinations { .host = hostMidi, .arePortsEnabled = arePortsEnabled });
}

/** Each lane starts from silence, so that adding the lanes in the engines' order sums the same numbers in the same
    order as the engines adding themselves to the buffer one after the other. */
void PlaybackEngineManager::renderSideBySide(juce::AudioBuffer<float>& buffer, EngineWorkers* workers, int numLanes)
{
    if (workers == nullptr || numLanes == 0)
        return;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    for (int index = 0; index < numLanes; ++index)
    {
        auto& lane = *lanes[static_cast<std::size_t>(index)];
        constexpr bool keepContent = false;
        constexpr bool clearExtraSpace = false;
        constexpr bool avoidReallocating = true;
        // Memory that is large enough is reused and its content is not kept, hence the clear that
        // follows.
        lane.audio.setSize(numChannels, numSamples, keepContent, clearExtraSpace, avoidReallocating);
        lane.audio.clear();
        lane.hostMidi.clear();
    }

    // Made once and used for every block; it captures only this and finds its lane by index.
    if (!renderLane)
        renderLane = [this](int index)
        {
            auto& lane = *lanes[static_cast<std::size_t>(index)];
            renderTrack(*lane.engine, lane.audio, *lane.midiIn, *lane.block, lane.hostMidi);
        };

    // Returns only when all lanes are done, so the loop below can read them.
    workers->runTasks(numLanes, renderLane);

    for (int index = 0; index < numLanes; ++index)
    {
        const auto& lane = *lanes[static_cast<std::size_t>(index)];

        for (int channel = 0; channel < std::min(numChannels, ChannelStrip::numMeteredChannels); ++channel)
            buffer.addFrom(channel, 0, lane.audio, channel, 0, numSamples);

        // Added in lane order too, whichever thread finished first.
        MidiEvents::addAll(hostMidiOutput, lane.hostMidi);
    }
}

/** Writes only the changes, since a view that polled between clearing and marking would flicker. */
void PlaybackEngineManager::showSoundingKeys()
{
    MidiEvents::KeySet sounding;

    for (const auto& [uid, engine] : engines)
        sounding |= engine->getAudibleKeys();

    // The exchange stores the new set and gives the old one. From keys 60 and 64 to 64 and 67, the
    // changed ones are 60, which is cleared, and 67, which is set; 64 is not touched.
    const auto changed = std::exchange(shownKeys, sounding) ^ sounding;

    for (std::size_t key = 0; key < changed.size(); ++key)
        if (changed[key])
            services.keyboard.setKey(static_cast<int>(key), KeyLayer::arrangementPlayback, sounding[key]);
}
} // namespace Orvanta::Playback
