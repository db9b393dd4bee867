/*
 * Keeps a map of engines, keyed by uid, in step with the arrangement's tracks. Each track added
 * gets a new engine or the one retired when that track was deleted, and prepareAndInsert() is the
 * one way into the map. Saving walks the map, and restoring empties it and fills it from stored
 * data. Slow work such as preparing, retiring and destroying is done outside the spin lock where
 * possible, since the audio thread takes that lock for each block.
 */
#include "playback/engines/PlaybackEngineManager.h"

#include "playback/keyboard/KeyboardStateManager.h"

namespace Orvanta::Playback
{
using namespace Core::Sequencer;
using SpinGuard = juce::SpinLock::ScopedLockType;
using Type = PlaybackEngine::Type;

namespace
{
// Written by serialize() and looked up by deserialize(), so states already saved depend on this
// text.
constexpr auto enginesKey = "engines";

// Walks in ascending uid order and gives the first match, or null.
template <typename Engines, typename Predicate>
PlaybackEngine* findEngine(const Engines& engines, Predicate&& matches)
{
    for (const auto& [uid, engine] : engines)
        if (matches(*engine))
            return engine.get();

    return nullptr;
}
} // namespace

PlaybackEngineManager::PlaybackEngineManager(EngineServices servicesToUse, std::shared_ptr<Arrangement> mainArrangement,
                                             EngineSequences sequencesToRender)
    : services(std::move(servicesToUse)),
      arrangement(std::move(mainArrangement)),
      availableMidiOutputs(Platform::MidiOutputPort::getAvailableDevices()),
      sequences(sequencesToRender)
{
    // An earlier manager may have left marks there.
    services.keyboard.setAllKeys(KeyLayer::arrangementPlayback, false);

    // The master goes in first because provideEngine() looks it up to set the output bus of each
    // track engine.
    prepareAndInsert(std::make_unique<PlaybackEngine>(*this, nextEngineUid++, Type::master, nullptr, nullptr));

    for (const auto& track : arrangement->getTracks())
        onTrackAdded(*arrangement, track->getUid());
}

PlaybackEngineManager::~PlaybackEngineManager() = default;

// Takes no lock itself, as callers such as setLiveInputOverride() already hold it and
// juce::SpinLock is not re-entrant.
PlaybackEngine* PlaybackEngineManager::getEngine(Uid engineUid) const
{
    const auto found = engines.find(engineUid);
    return found != engines.end() ? found->second.get() : nullptr;
}

PlaybackEngine* PlaybackEngineManager::findEngineForTrack(Uid trackUid) const
{
    // Answered first, so that an engine without a track, such as the master, is not considered for
    // noUid.
    if (trackUid == noUid)
        return nullptr;

    return findEngine(engines, [trackUid](const PlaybackEngine& engine) { return engine.getTrackUid() == trackUid; });
}

// Goes by type because the uid comes from the stored data after a restore. Null while
// restoreEngines() has not yet put a master back.
PlaybackEngine* PlaybackEngineManager::findMasterEngine() const
{
    return findEngine(engines, [](const PlaybackEngine& engine) { return engine.getType() == Type::master; });
}

std::vector<PlaybackEngine*> PlaybackEngineManager::getBusEngines() const
{
    std::vector<PlaybackEngine*> buses;

    for (const auto& [uid, engine] : engines)
        if (engine->isBus())
            buses.push_back(engine.get());

    return buses;
}

// The function looks at the engines anew on each call. If only engine 3 is soloed, 3 gets false
// and 5 gets true; if both are soloed, both get true. It captures this, so it must not be called
// after the manager is gone.
PlaybackEngine::SoloCheck PlaybackEngineManager::getSoloCheckFunction() const
{
    return [this](Uid askingUid)
    {
        const auto isSoloedRival = [askingUid](const PlaybackEngine& engine)
        { return engine.isSoloed() && engine.getUid() != askingUid && engine.getType() != Type::master; };

        return findEngine(engines, isSoloedRival) != nullptr;
    };
}

void PlaybackEngineManager::updateAllSequences()
{
    for (const auto& [uid, engine] : engines)
        engine->updateSequence();
}

void PlaybackEngineManager::renderHeldBackSequences()
{
    // Switched first, so that holdsSequencesBack() already gives false while the engines catch up.
    sequences = EngineSequences::renderedAtOnce;

    for (const auto& [uid, engine] : engines)
        engine->updateSequenceIfStale();
}

//======================================================================================================================
void PlaybackEngineManager::onTrackAdded(Arrangement&, Uid trackUid)
{
    prepareAndInsert(provideEngine(arrangement->getTrack(trackUid)));
    // The new track may be the master track, and its engine can be found only once it is in the
    // map.
    findMasterTrackEngine();
}

/** A track that an undo or a redo brings back gets the engine that it had. */
std::unique_ptr<PlaybackEngine> PlaybackEngineManager::provideEngine(const std::shared_ptr<Track>& track)
{
    // The keys compare by ownership, so only the very same Track object finds its engine, not
    // another track with an equal uid.
    if (auto retired = retiredEngines.extract(track))
    {
        retired.mapped()->reinstate(track);
        return std::move(retired.mapped());
    }

    auto engine = std::make_unique<PlaybackEngine>(*this, nextEngineUid++, Type::track, track, getSoloCheckFunction());

    // A reinstated engine has returned above, so its output bus is not set here.
    if (const auto* master = findMasterEngine())
        engine->getProperties().set(PlaybackEngine::Keys::outputBus, master->getUid(), ActionContext::silent());

    return engine;
}

void PlaybackEngineManager::onTrackDeleted(Arrangement&, const std::shared_ptr<Track>& track)
{
    const auto* engine = track != nullptr ? findEngineForTrack(track->getUid()) : nullptr;

    if (engine == nullptr)
        return;

    Engines::node_type removed;

    {
        // processBlock() holds this lock for the whole block, so once the engine is extracted no
        // block is using it and it can be retired without the lock.
        const SpinGuard guard(lock);
        removed = engines.extract(engine->getUid());
    }

    removed.mapped()->retire();
    // The weak key does not keep a track alive. Once the track is gone nothing can bring its
    // engine back, so the engine is destroyed here.
    std::erase_if(retiredEngines, [](const auto& entry) { return entry.first.expired(); });
    retiredEngines.insert_or_assign(track, std::move(removed.mapped()));
    closeUnusedMidiOutputs();
}

/** Preparing may take long, so it is done outside the lock, and again if the host has changed the settings by then. */
void PlaybackEngineManager::prepareAndInsert(std::unique_ptr<PlaybackEngine> engine)
{
    const auto prepared = [this]
    {
        const SpinGuard guard(lock);
        return settings;
    }();

    engine->prepareToPlay(prepared);

    const SpinGuard guard(lock);

    // The host may have gone from 44100 to 48000 since the copy was taken. From this check to the
    // insertion the lock is held, so a later change finds the engine in the map and prepares it
    // there.
    if (settings != prepared)
        engine->prepareToPlay(settings);

    const auto uid = engine->getUid();
    engines.try_emplace(uid, std::move(engine));
}

// Stores the uid and not a pointer, as the audio thread compares it with the map's keys. The
// former value stays when no engine is found.
void PlaybackEngineManager::findMasterTrackEngine()
{
    if (const auto track = arrangement->getMasterTrack())
        if (const auto* engine = findEngineForTrack(track->getUid()))
            masterTrackEngineUid = engine->getUid();
}

SerializedData PlaybackEngineManager::serialize() const
{
    std::vector<SerializedData> stored;

    for (const auto& [uid, engine] : engines)
        stored.push_back(engine->serialize());

    return { { enginesKey, std::move(stored) } };
}

DeferredStep PlaybackEngineManager::deserialize(const SerializedData& data)
{
    // The children are captured by value, so the step does not refer to data when it runs later.
    // It does need the manager to be alive.
    return [this, stored = data.getChildren(enginesKey)] { restoreEngines(stored); };
}

void PlaybackEngineManager::restoreEngines(const std::vector<SerializedData>& stored)
{
    // Receives the old engines, so that the lock covers only the swap and they are destroyed after
    // it is released.
    Engines replaced;

    {
        const SpinGuard guard(lock);
        engines.swap(replaced);
    }

    replaced.clear();
    // Retired engines have uids from before the restore, which could clash with stored ones.
    retiredEngines.clear();

    for (const auto& data : stored)
    {
        auto engine = std::make_unique<PlaybackEngine>(*this, getSoloCheckFunction());
        const auto finishRestore = engine->deserialize(data);

        // The uid is compared before the rest is restored, so of two stored engines with the same
        // uid the first is kept and the second dropped.
        if (!finishRestore || engines.contains(engine->getUid()))
            continue;

        finishRestore();
        // With stored uids 1, 4 and 7 the next new engine gets 8, or a higher number if the
        // counter was already past that.
        nextEngineUid = std::max(nextEngineUid, engine->getUid() + 1);
        prepareAndInsert(std::move(engine));
    }

    findMasterTrackEngine();
    closeUnusedMidiOutputs();
}

//======================================================================================================================
std::shared_ptr<MidiOutputDevice> PlaybackEngineManager::getMidiOutputDevice(const juce::String& identifier)
{
    if (const auto found = midiOutputDevices.find(identifier); found != midiOutputDevices.end())
        return found->second;

    // Made before the lock is taken, so that the audio thread does not wait for the port to open.
    auto device = std::make_shared<MidiOutputDevice>(identifier);

    const SpinGuard guard(lock);
    midiOutputDevices.emplace(identifier, device);
    return device;
}

void PlaybackEngineManager::closeUnusedMidiOutputs()
{
    decltype(midiOutputDevices) inUse;

    // A count of 1 means that the map alone holds the device. Each count is read before the copy
    // into inUse raises it.
    for (const auto& entry : midiOutputDevices)
        if (entry.second.use_count() > 1)
            inUse.insert(entry);

    if (inUse.size() == midiOutputDevices.size())
        return;

    // After the swap inUse holds the old map. It was declared before the guard and so is destroyed
    // after it, which closes the unused ports with the lock released.
    const SpinGuard guard(lock);
    midiOutputDevices.swap(inUse);
}
} // namespace Orvanta::Playback
