#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/bindings/Snapshot.h"
#include "playback/handover/Published.h"
#include "playback/handover/ReleasePool.h"
#include "playback/keys_lock/KeysLockType.h"
#include "state/bind/KeyLayout.h"
#include "state/bind/Zone.h"

#include <deque>

namespace Orvanta::Bind
{
/** Gives each chord of one lane, the bound zone, a MIDI key, and keeps the chords rendered for live playing. While the
    main track is bound, other tracks can be bound as its children, to play along with each chord.

    Message thread only, except where marked. Observers are always called there.
*/
class Model final : public Core::Sequencer::ISubject,
                    public Core::Sequencer::Track::Observer,
                    public Core::Sequencer::Arrangement::Observer,
                    private ParameterManager::Listener,
                    private Core::PolledAsyncUpdater
{
public:
    using Arrangement = Core::Sequencer::Arrangement;
    using Track = Core::Sequencer::Track;

    class Observer : public Core::Sequencer::IObserver
    {
    public:
        /** There are none while a chord is being edited. */
        virtual void boundKeysChanged(const std::vector<std::uint8_t>& /*keys*/) {}

        virtual void bindingsChanged(const std::set<Uid>& /*childTrackUids*/) {}
    };

    /** Gives the arrangement that a zone stands for at the moment, or null. */
    using FindArrangement = std::function<std::shared_ptr<Arrangement>(Zone)>;

    Model(ParameterManager& parameterManager, FindArrangement findArrangementOfZone);
    ~Model() override;

    /** Call once the parameters are registered. */
    void initialise();

    /** For one reader: the live playback engine, once at the start of each block. */
    Playback::Published<Snapshot>& getSnapshots() { return snapshots; }

    /** As the observers last heard them. */
    std::vector<std::uint8_t> getBoundKeys() const;

    /** The value of the parameter. Any thread. */
    Zone getBoundZone() const;

    // What the handlers of the parameters call, on any thread. The work follows on the message thread.

    void setBoundZone(Zone newZone);
    void setKeyLayout(KeyLayout newLayout);
    void setOctave(int newOctave);
    void setSemitoneTranspose(int semitones);

    /** A lock that plays chord tones on the white keys leaves the black ones for the bindings. */
    void setKeysLockPower(bool isOn);
    void setKeysLockType(Playback::KeysLockType type);

    /** Binding a child track makes the main track the bound zone. */
    void bindChildTrack(Uid trackUid);
    void unbindChildTrack(Uid trackUid);
    bool isChildTrackBound(Uid trackUid) const { return childTrackUids.contains(trackUid); }

    /** Whether the first suggestions get keys too, above those of the bound zone. Ignored on other threads. */
    void setSuggestionsAppended(bool shouldAppend);
    bool areSuggestionsAppended() const { return suggestionsAppended; }

    /** Follows the suggestions of a new arrangement. */
    void observeTrack(const std::shared_ptr<Arrangement>& suggestions);

    /** The owner passes on every change of the Browse page's scale, and the start and end of every chord edit. */
    void selectedScaleChanged(const Core::MusicTheory::ScalePtr& scale);
    void editStarted();
    void editStopped();

    /** Only the child tracks are stored; the rest follows from the parameters. */
    void serialize(juce::ValueTree& state) const;
    [[nodiscard]] Core::Sequencer::DeferredStep deserialize(const juce::ValueTree& state);

private:
    template <typename Subject>
    using Observation = Core::Sequencer::ScopedObserver<Model, Subject>;

    void requestRebuild();
    void requestNewKeys();
    void handleAsyncUpdate() override;

    void takeSettingsFromParameters();
    void enterRequestedZone();
    void childTracksChanged();

    void rebuildBoundClips();
    std::shared_ptr<Track> findMasterTrack(Zone zoneToFind) const;
    void appendEntries(const Track& track, const std::vector<Uid>& clipUids);
    void observeBoundTracks(Track* boundTrack);
    void updateChildTrackSlices(const Track& master);

    KeyLayout getEffectiveLayout() const;
    void updateBoundKeys();
    void notifyBoundKeys();

    void onClipAttached(Track&, Uid) override { requestRebuild(); }
    void onClipDetached(Track&, Uid) override { requestRebuild(); }
    void onClipMoved(Track&, Uid) override { requestRebuild(); }
    void onClipResized(Track&, Uid) override { requestRebuild(); }
    void onClipChanged(Track&, Uid) override { requestRebuild(); }
    void onSceneRemoved(Arrangement&, Uid) override { requestRebuild(); }
    void onSceneChanged(Arrangement&, Uid) override { requestRebuild(); }
    void onBoundSceneChanged(Arrangement&, Uid) override { requestRebuild(); }
    void onArrangementDeserialized(Arrangement&) override { requestRebuild(); }
    void onTrackDeleted(Arrangement&, const std::shared_ptr<Track>& track) override;
    void parameterChanged(const juce::String& id, float value) override;

    static constexpr int defaultOctave = 2;
    static constexpr int highestOctave = 7;
    static constexpr int largestTranspose = 12;

    ParameterManager& parameters;
    const FindArrangement findArrangement;

    std::atomic<Zone> requestedZone { Zone::none };
    std::atomic<KeyLayout> keyLayout { KeyLayout::white };
    std::atomic<int> octave { defaultOctave };
    std::atomic<int> semitoneTranspose { 0 };
    std::atomic<bool> keysLockPower { false };
    std::atomic<Playback::KeysLockType> keysLockType { Playback::KeysLockType::scaleNotesMapped };
    std::atomic<bool> clipsAreStale { false };
    std::atomic<bool> keysAreStale { false };

    Zone zone = Zone::none;
    std::set<Uid> childTrackUids;
    Core::MusicTheory::ScalePtr selectedScale;
    bool suggestionsAppended = false;
    bool isEditingChord = false;

    /** The first `boundClipCount` are the bound track's, the rest suggestions. */
    std::vector<Snapshot::Entry> entries;
    std::size_t boundClipCount = 0;
    std::vector<std::uint8_t> boundKeys;

    Playback::ReleasePool releasePool;
    Playback::Published<Snapshot> snapshots;

    std::optional<Observation<Arrangement>> arrangementObservation;
    std::optional<Observation<Track>> suggestionObservation;

    /** The bound track and its children. */
    std::deque<Observation<Track>> trackObservations;
};
} // namespace Orvanta::Bind
