#pragma once

#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/engines/EngineServices.h"
#include "playback/engines/PlaybackEngine.h"

namespace Orvanta::Playback
{
/** Threads on which the engines of one block may render side by side. Only where no one waits for the block: the
    host's callbacks, its own offline render among them, stay on the thread that calls them. */
class EngineWorkers
{
public:
    virtual ~EngineWorkers() = default;

    /** Calls `task` once with each number below `count`, on the workers' threads and on the caller's, and returns once
        all are done. One thread at a time may call it. */
    virtual void runTasks(int count, const std::function<void(int)>& task) = 0;
};

/** Whether an engine renders its track as soon as it takes it, or leaves that to
    PlaybackEngineManager::renderHeldBackSequences(). */
enum class EngineSequences
{
    renderedAtOnce,
    heldBack
};

/** Owns one engine for each track of the main arrangement, and the master. It follows the arrangement's tracks, mixes
    the engines, hands the block's MIDI to one of them and gathers the MIDI that they send out.

    Message thread, except where marked. Only that thread adds and removes engines, so only there is a pointer to one
    safe: other threads name the track and let the manager find its engine under the lock.
*/
class PlaybackEngineManager final : public Core::Sequencer::Arrangement::Observer, public Core::Sequencer::Serializable
{
public:
    using Uid = Core::Sequencer::Uid;
    using Arrangement = Core::Sequencer::Arrangement;

    /** What becomes of an insert that is in the slot where another is dropped. */
    enum class OccupiedSlot
    {
        makeRoom,
        replace
    };

    /** Held back, the engines made here for the arrangement's tracks render nothing until renderHeldBackSequences():
        a restore that replaces them by stored ones then renders each track once. */
    PlaybackEngineManager(EngineServices servicesToUse, std::shared_ptr<Arrangement> mainArrangement,
                          EngineSequences sequences = EngineSequences::renderedAtOnce);
    ~PlaybackEngineManager() override;

    const EngineServices& getServices() const { return services; }
    Arrangement& getArrangement() const { return *arrangement; }

    /** These two give null when there is none. */
    PlaybackEngine* getEngine(Uid engineUid) const;
    PlaybackEngine* findEngineForTrack(Uid trackUid) const;

    /** The master is one of them. */
    std::vector<PlaybackEngine*> getBusEngines() const;

    void updateAllSequences();

    bool holdsSequencesBack() const { return sequences == EngineSequences::heldBack; }

    /** Renders, once, each track that changed or that an engine took while sequences were held back, and renders at
        once from then on. */
    void renderHeldBackSequences();

    /** Copies the instrument with its plug-in state and its sound settings, as one undo step. */
    void copyInstrument(Uid fromEngineUid, Uid toEngineUid);

    /** Moves an insert within an engine, or copies it with its state to another, as one undo step. */
    void moveInsert(int fromSlot, Uid fromEngineUid, int toSlot, Uid toEngineUid, OccupiedSlot occupiedSlot);

    /** As they were when the manager was made. */
    const juce::Array<juce::MidiDeviceInfo>& getMidiOutputDevices() const { return availableMidiOutputs; }

    /** Opens the port, unless it is open already. */
    std::shared_ptr<MidiOutputDevice> getMidiOutputDevice(const juce::String& identifier);

    /** For whoever has let go of a device. Closing is left to this call so that it never falls to the audio thread. */
    void closeUnusedMidiOutputs();

    Core::Sequencer::SerializedData serialize() const override;

    /** The step does all the work: it replaces every engine, the master too, by the stored ones. */
    Core::Sequencer::DeferredStep deserialize(const Core::Sequencer::SerializedData& data) override;

    //==================================================================================================================
    // Any thread.

    void prepareToPlay(double sampleRate, int blockSize, int numChannels);

    /** The track to which the caller is to hand live MIDI with addMidiInput(); noUid for none. A change ends the notes
        of the track that had it before. */
    Uid getMidiInputTrack() const { return midiInputTrackUid; }
    void setMidiInputTrack(Uid trackUid);

    /** While it is set, the master track's own notes are not played. Every call ends that track's notes. */
    void setLiveInputOverride(bool isOverridden);

    /** The next block ends the sounding notes of that track, or of all. */
    void requestReset(Uid trackUid);
    void requestResetOfAllTracks();

    //==================================================================================================================
    // The audio thread, in this order.

    /** Has that track's engine play the MIDI in the coming block. */
    void addMidiInput(Uid trackUid, const juce::MidiBuffer& midi);

    void setPositionInfo(const Transport::PositionInfo& position, const Transport::BlockRecord& record);

    /** Adds the tracks to the buffer, then runs the master over it. The master track's engine plays the MIDI; the
        others get only its all-notes-off messages.

        With workers, track engines render side by side, each into a buffer of its own, and are added in the same order
        as without: the sound is the same to the sample. */
    void processBlock(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& blockMidi);

    /** Lends the thread that renders workers for the blocks that follow; null takes them back. */
    void setWorkers(EngineWorkers* workers) { lentWorkers = workers; }

    /** What the engines sent to the host in the last block. */
    const juce::MidiBuffer& getMidiOutputBuffer() const { return hostMidiOutput; }

private:
    using Engines = std::map<Uid, std::unique_ptr<PlaybackEngine>>;

    void onTrackAdded(Arrangement&, Uid trackUid) override;
    void onTrackDeleted(Arrangement&, const std::shared_ptr<Core::Sequencer::Track>& track) override;

    PlaybackEngine::SoloCheck getSoloCheckFunction() const;
    PlaybackEngine* findMasterEngine() const;
    std::unique_ptr<PlaybackEngine> provideEngine(const std::shared_ptr<Core::Sequencer::Track>& track);
    void prepareAndInsert(std::unique_ptr<PlaybackEngine> engine);
    void findMasterTrackEngine();
    void restoreEngines(const std::vector<Core::Sequencer::SerializedData>& stored);

    /** A track engine's own share of a block rendered side by side. */
    struct Lane
    {
        PlaybackEngine* engine = nullptr;
        const juce::MidiBuffer* midiIn = nullptr;
        const EngineBlock* block = nullptr;
        juce::AudioBuffer<float> audio;
        juce::MidiBuffer hostMidi = MidiEvents::makeReservedBuffer();
    };

    void renderEngines(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& blockMidi, EngineWorkers* workers);
    void renderTrack(PlaybackEngine& engine, juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midiIn,
                     const EngineBlock& engineBlock, juce::MidiBuffer& hostMidi);
    void renderSideBySide(juce::AudioBuffer<float>& buffer, EngineWorkers* workers, int numLanes);
    void showSoundingKeys();

    const EngineServices services;
    const std::shared_ptr<Arrangement> arrangement;
    const juce::Array<juce::MidiDeviceInfo> availableMidiOutputs;
    Uid nextEngineUid = 1;
    EngineSequences sequences;

    /** Guards the next three. The message thread, which alone changes the maps, reads them without it. */
    juce::SpinLock lock;
    ProcessingSettings settings;
    std::map<juce::String, std::shared_ptr<MidiOutputDevice>> midiOutputDevices;
    Engines engines;

    /** The engines of deleted tracks, for as long as the undo history keeps those tracks alive. */
    std::map<std::weak_ptr<Core::Sequencer::Track>, std::unique_ptr<PlaybackEngine>, std::owner_less<>> retiredEngines;

    std::atomic<Uid> masterTrackEngineUid { Core::Sequencer::noUid };
    std::atomic<Uid> midiInputTrackUid { Core::Sequencer::noUid };
    std::atomic<bool> liveInputOverride { false };

    // These belong to the audio thread.
    EngineBlock block, liveInputBlock;
    bool arePortsEnabled = true;
    juce::MidiBuffer allNotesOffMidi = MidiEvents::makeReservedBuffer();
    juce::MidiBuffer hostMidiOutput = MidiEvents::makeReservedBuffer();
    MidiEvents::KeySet shownKeys;

    // These belong to the thread that renders with workers. A lane keeps its memory from block to block.
    EngineWorkers* lentWorkers = nullptr;
    std::vector<std::unique_ptr<Lane>> lanes;
    std::function<void(int)> renderLane;

    Core::Sequencer::ScopedObserver<PlaybackEngineManager, Arrangement> arrangementObserver { *this, *arrangement };
};
} // namespace Orvanta::Playback
