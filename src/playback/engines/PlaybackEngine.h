#pragma once

#include "core/parameters/DynamicAttachment.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "playback/engines/LiveState.h"
#include "playback/engines/audio/ChannelStrip.h"
#include "playback/engines/audio/DeviceChain.h"
#include "playback/engines/midi/MidiMerger.h"
#include "playback/engines/midi/MidiOutputStage.h"

#include <list>

namespace Orvanta::Playback
{
class PlaybackEngineManager;
struct EngineServices;

/** The sound of one track: its notes through an instrument, five inserts, volume and pan, with its MIDI going on to the
    host or a port. The master is an engine too, without track and instrument.

    Every setting is kept in the engine's properties, and so is undoable and saved. Message thread, except where marked.
*/
class PlaybackEngine final : public EngineKeys,
                             public Core::Sequencer::ISubject,
                             public Core::Sequencer::UidOwner<>,
                             public Core::Sequencer::Serializable,
                             public Core::Sequencer::Track::Observer,
                             public Core::Sequencer::Properties::Observer,
                             public Core::Parameters::IAttachment::Observer,
                             private Orvanta::Core::PolledAsyncUpdater
{
public:
    using Uid = Core::Sequencer::Uid;

    /** Told once the change has been made. When a load has failed a second call follows, with `missingId`. */
    class Observer : public Core::Sequencer::IObserver
    {
    public:
        virtual void instrumentChanged(PlaybackEngine&, const juce::String& /*id*/, const juce::String& /*name*/) {}

        virtual void insertChanged(PlaybackEngine&, const juce::String& /*id*/, int /*slot*/,
                                   const juce::String& /*name*/)
        {
        }
    };

    /** Stored by number. Every type but `track` is a bus, which works on the sum of the engines before it. */
    enum class Type
    {
        track,
        bus,
        master
    };

    struct Keys
    {
        static constexpr auto engineType = "engineType";
        static constexpr auto attachedTrack = "attachedTrack";
        static constexpr auto name = "name";
        static constexpr auto outputChannel = "outputChannel";
        static constexpr auto outputBus = "outputBus";
        static constexpr auto liveState = "live_state";
        static constexpr auto largeState = "large_state";
    };

    /** Tells whether an engine other than the one with this uid is soloed. May be empty. */
    using SoloCheck = std::function<bool(Uid)>;

    /** A new engine. Nothing of this is recorded for undo. */
    PlaybackEngine(PlaybackEngineManager& owner, Uid uid, Type type,
                   std::shared_ptr<Core::Sequencer::Track> trackToPlay, SoloCheck isOtherEngineSoloed);

    /** An engine for deserialize() to fill in. */
    PlaybackEngine(PlaybackEngineManager& owner, SoloCheck isOtherEngineSoloed);

    ~PlaybackEngine() override;

    Type getType() const { return engineType; }
    bool isBus() const { return engineType != Type::track; }
    juce::String getName() const;

    /** noUid for an engine without a track. */
    Uid getTrackUid() const;

    Core::Sequencer::Properties& getProperties() { return properties; }

    //==================================================================================================================
    /** Takes a built-in sound's id or a plug-in's identifier string; an empty id unloads. A built-in sound brings its
        own envelope and reverb, and a plug-in opens its editor. A bus ignores the call. */
    void setInstrumentId(const juce::String& id);

    /** `missingId` while there is an id but nothing is loaded. */
    juce::String getInstrumentId() const;

    /** Only a plug-in has a name here. */
    juce::String getInstrumentName() const { return liveState.instrument.name; }
    bool hasInstrument() const { return devices.hasInstrument(); }
    void showInstrumentEditor();

    /** As for the instrument. A slot that does not exist is ignored, and reads as empty. */
    void setInsertId(const juce::String& id, int slot);
    juce::String getInsertId(int slot) const;
    juce::String getInsertName(int slot) const;
    void showInsertEditor(int slot);

    int countLoadedInserts() const;
    void swapInsertIndices(int first, int second);

    /** These two load what the source has, and give a plug-in its state too. */
    void copyInstrumentFrom(const PlaybackEngine& source);
    void copyInsertFrom(const PlaybackEngine& source, int sourceSlot, int slot);

    //==================================================================================================================
    /** Null for an unknown id. */
    std::shared_ptr<Core::Parameters::DynamicAttachment> getParameter(const juce::String& id) const;

    /** One whole gesture. */
    void setParameterValue(ParamType type, float value);

    /** From 1 to 16, or 0 for no MIDI output. */
    int getOutputChannel() const;
    void setOutputChannel(int channel);

    /** `hostOutputName` or a device's identifier. */
    juce::String getMidiOutputName() const { return liveState.outputName; }
    void setMidiOutputName(const juce::String& name);

    /** Renders the track for the audio thread to play, at once. */
    void updateSequence();

    /** Renders the track if it has changed since it was last rendered. */
    void updateSequenceIfStale();

    /** For an engine that is no longer rendered because its track is deleted. It lets go of the track, its devices and
        its port, but keeps its settings and plug-in states, and the undo steps that refer to them stay good. */
    void retire();

    /** Loads again what retire() let go of. */
    void reinstate(std::shared_ptr<Core::Sequencer::Track> restoredTrack);

    Core::Sequencer::SerializedData serialize() const override;

    /** The step is empty for data without a uid. Plug-ins get their states a message later than the step. */
    Core::Sequencer::DeferredStep deserialize(const Core::Sequencer::SerializedData& data) override;

    //==================================================================================================================
    // Any thread.

    bool isSoloed() const { return soloed; }

    /** The last block's peak on channel 0 or 1. */
    float getOutputLevel(int channel) const { return strip.getLevel(channel); }

    /** The highest peak since it was last reset. */
    float getMaxLevel() const { return strip.getMaxLevel(); }
    void resetMaxLevel() { strip.resetMaxLevel(); }

    /** The next block ends every sounding note. */
    void requestReset() { midi.requestReset(); }

    /** The next block plays it. */
    void queueMidi(const juce::MidiBuffer& events) { midi.queueMidi(events); }

    //==================================================================================================================
    // The audio thread, under the manager's lock.

    /** Also from any other thread that holds that lock, or before the engine is in the manager. */
    void prepareToPlay(const ProcessingSettings& settings);

    void addMidiToBlock(const juce::MidiBuffer& events) { midi.addMidiToBlock(events); }

    /** Of a track engine. Adds its sound to the first two channels. */
    void processBlock(juce::AudioBuffer<float>& output, const juce::MidiBuffer& midiIn, const EngineBlock& block,
                      const MidiOutputStage::Destinations& midiDestinations);

    void processBusBlock(juce::AudioBuffer<float>& buffer, const EngineBlock& block);

    /** The keys that were held at the end of the last block; none if the engine was not audible in it. */
    MidiEvents::KeySet getAudibleKeys() const;

private:
    using Track = Core::Sequencer::Track;
    using Properties = Core::Sequencer::Properties;
    using IAttachment = Core::Parameters::IAttachment;
    using Bytes = std::vector<std::uint8_t>;

    template <typename Subject>
    using Observation = Core::Sequencer::ScopedObserver<PlaybackEngine, Subject>;

    /** Why a device is loaded. Only the user's choice brings a sound's own settings; a restore opens no editor. */
    enum class Cause
    {
        choice,
        undo,
        restore
    };

    void attachTrack(std::shared_ptr<Track> newTrack);
    void loadDefaultSound();
    void initParameters();
    void addParameter(Core::Parameters::ParamData record);
    void applyParameter(ParamType type, float value);
    void updateInsertPoweredParameter(int slot);
    void updateSamplerControls();
    void updateMidiOutputDevice();
    void updateAudibility();

    void loadInstrument(const LiveState::Choice& wanted, Cause cause);
    void loadSound(const juce::String& id, Cause cause);
    void loadInsert(const LiveState::Choice& wanted, int slot, Cause cause);
    void restoreInsertOrder(const LiveState& wanted);
    void exchangeInserts(int first, int second);
    void announceInsert(int slot, const juce::String& id);
    DeviceChain::Plugin createPlugin(LiveState::Choice& choice) const;

    void writeLiveState(const Core::Sequencer::ActionContext& context);
    void applyLiveState(const Bytes& bytes, Cause cause);
    Bytes buildLargeState() const;
    void readLargeState(const Bytes& bytes);
    void deliverPluginStates();
    void finishRestore(const Core::Sequencer::DeferredStep& announceProperties);

    /** Renders once the edit under way is complete, so that pasting or undoing many chords renders the track once
        rather than once for each, and the audio thread never plays a half-made edit. */
    void requestSequenceUpdate();
    void handleAsyncUpdate() override;

    void onClipAttached(Track&, Uid) override { requestSequenceUpdate(); }
    void onClipDetached(Track&, Uid) override { requestSequenceUpdate(); }
    void onClipMoved(Track&, Uid) override { requestSequenceUpdate(); }
    void onClipResized(Track&, Uid) override { requestSequenceUpdate(); }
    void onClipChanged(Track&, Uid) override { requestSequenceUpdate(); }
    void onAttachmentParameterChanged(IAttachment& attachment, float value, bool startsChange) override;
    void onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                           const std::optional<std::any>& previous) override;

    PlaybackEngineManager& manager;
    const EngineServices& services;
    const SoloCheck soloCheck;
    Type engineType = Type::track;

    Properties properties;
    Observation<Properties> propertiesObserver { *this, properties };

    /** Its ids are always those that the devices were loaded for. */
    LiveState liveState;

    /** Set while the engine changes itself, so that it neither reacts to nor records the single steps. */
    bool notifyGuard = false;

    bool isRetired = false;

    std::map<juce::String, std::shared_ptr<Core::Parameters::DynamicAttachment>> parameters;
    std::list<Observation<IAttachment>> parameterObservers;

    std::shared_ptr<Track> track;
    std::optional<Observation<Track>> trackObserver;

    /** The track has changed since it was last rendered, and a render is on its way (or waits for the manager to stop
        holding sequences back). */
    bool sequenceIsStale = false;

    std::atomic<bool> soloed { false };
    std::atomic<bool> muted { false };
    bool audible = true;
    bool hasSampleRate = true;

    MidiMerger midi;
    DeviceChain devices;
    ChannelStrip strip;
    MidiOutputStage midiOutput;
    juce::AudioBuffer<float> scratch;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PlaybackEngine)
};
} // namespace Orvanta::Playback
