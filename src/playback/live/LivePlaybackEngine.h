#pragma once

#include "core/sequencer/base/WakingTimer.h"
#include "playback/handover/ReleasePool.h"
#include "playback/keys_lock/KeysLock.h"
#include "playback/live/InputEvents.h"
#include "playback/live/LiveChord.h"
#include "playback/live/LiveInputRouting.h"
#include "playback/live/LiveMotion.h"
#include "playback/live/LivePlayers.h"

namespace Orvanta::Playback
{
/** Plays what is not on the timeline: previews of clips and tracks, the chords of bound keys, and held keys through the
    global motion. Other played notes pass through it, by way of the keys lock.

    One request plays at a time. A new one is `incoming` until its start, which Play Quantize may put off, and then
    `current`. Each group of operations says its thread; the audio thread allocates nothing, but for a live chord that
    a melodic motion or a passage plays (see LiveChord).
*/
class LivePlaybackEngine final : public Core::Sequencer::ISubject,
                                 public Core::Sequencer::Arrangement::Observer,
                                 private Core::WakingTimer
{
public:
    using Uid = Core::Sequencer::Uid;
    using Arrangement = Core::Sequencer::Arrangement;
    using PositionInfo = Transport::PositionInfo;

    class Observer : public Core::Sequencer::IObserver
    {
    public:
        /** The clip is noUid for a track preview; all three are when nothing of the document plays. */
        virtual void livePlaybackChanged(Uid arrangementUid, Uid trackUid, Uid clipUid, RequestKind state) = 0;
    };

    /** The objects must outlive the engine. The functions are called on the audio thread. */
    struct Services
    {
        Core::Sequencer::Project& project;
        const Transport& transport;
        KeyboardStateManager& keyboard;
        KeysLock& keysLock;
        Published<Bind::Snapshot>& bindings;

        LivePlayers::SendToTrack sendToTrack;
        std::function<LiveInputRouting()> getLiveInputRouting;

        /** Counted from the lowest keyswitch. */
        std::function<void(int keyIndex)> pressKeyswitch;
    };

    static constexpr int lowestKeyswitch = 36;

    explicit LivePlaybackEngine(Services servicesToUse);
    ~LivePlaybackEngine() override;

    //==================================================================================================================
    // The message thread. Of the requests made between two blocks only the last is played.

    /** Call again whenever the project or its arrangements have been replaced. Stops what plays. */
    void setArrangement(Arrangement& mainArrangement);

    /** These two do nothing for an item that does not exist, and stop one that is playing already. */
    void playClip(Uid arrangementUid, Uid clipUid, bool asWritten);
    void playTrack(Uid arrangementUid, Uid trackUid);

    /** Stops whatever plays, unless Latch is on. */
    void stopPreview(Uid arrangementUid, Uid clipUid);

    /** As of the last tick of the timer. */
    PlaybackState getPlaybackState() const { return shownState; }

    /** From 0 to 1, or SequencePlayer::noProgress. */
    float getPlaybackProgress() const;

    //==================================================================================================================
    // Any thread.

    /** Has the next block stop everything; while Latch is on, only when forced. The block in which the transport
        starts does so by itself. */
    void requestReschedule(bool force);

    void setSampleRate(double rate) { preparedSampleRate = rate; }
    void setChordDuration(double quarterNotes) { chordDuration = quarterNotes; }
    void setPlayQuantize(bool isOn) { playQuantize = isOn; }
    void setQuantizeToChordDuration(bool isOn) { quantizeToChordDuration = isOn; }
    void setRetrigger(bool isOn) { retrigger = isOn; }

    /** These two stop what plays. */
    void setLatch(bool isOn);
    void setChordsOnly(bool isOn);

    /** Muted chords only steer the keys lock. */
    void setChordMute(bool isOn) { chordMute = isOn; }

    /** While held, the views' requests wait; only the last is taken once they are let go. */
    void holdRequests(bool shouldHold);

    /** While a track's motion is being edited, requests play on that track. noUid for none. */
    void setMotionTrackUid(Uid trackUid) { motionTrackUid = trackUid; }

    //==================================================================================================================
    // The audio thread, in this order.

    /** The second is the position of a host that the transport does not follow; Play Quantize still does. */
    void setPositionInfo(const PositionInfo& position, const juce::Optional<PositionInfo>& unsyncedHostPosition);

    /** Replaces the played MIDI by what the live-input track is to play. */
    void processBlock(int numSamples, juce::MidiBuffer& midi, const Transport::BlockRecord& record);

private:
    using Event = MidiEvents::Event;
    using KeyCounts = std::array<int, MidiEvents::numKeys>;

    /** What holds only while one block is processed. Positions are samples from its start. */
    struct Block
    {
        int numSamples = 0;
        Transport::BlockRecord record {};
        const Bind::Snapshot* bindings = nullptr;

        int renderedUpTo = 0;
        bool keysLockApplied = false;
        std::optional<int> pendingStart {};
        std::optional<int> windowEnd {};

        /** A bound key stops only once its sample has passed, so that one struck there takes over without a gap. */
        std::optional<int> releaseSample {};
    };

    // LivePlaybackEngine.cpp
    void onTrackAdded(Arrangement& arrangement, Uid trackUid) override;
    void timerCallback() override;
    void followTrackPreview();
    float getPreviewVelocity(Uid arrangementUid) const;
    void postPreview(PendingRequest request, juce::MidiMessageSequence notes);
    void post(PendingRequest request);

    // LivePlaybackEngineBlocks.cpp
    void stopWhatIsOutOfDate();
    void followLiveInputTrack();
    void followPosition();
    void takePendingRequest();
    void finishBlock();
    void publishState();

    int getQuantizedStart(int sample) const;
    void scheduleIncoming(int sample);
    void startIncomingIfDue(int sample);
    void startIncomingRequest();
    Uid chooseDestination(const PlayRequest& request) const;
    void updatePlayerTiming();
    void renderPlayers(int toSample);

    bool isIncoming(RequestKind kind) const { return incoming && incoming->kind == kind; }
    bool isCurrent(RequestKind kind) const { return current && current->kind == kind; }
    void stopRequestsOfKind(RequestKind kind);
    void stopAll();
    void resetLiveInput();

    // LivePlaybackEngineInput.cpp
    void handleEvent(const Event& event);
    void handleNote(const Event& note);
    void handleAllNotesOff(const Event& event);
    bool handleKeyswitch(const Event& note);

    void triggerBinding(const Event& noteOn, std::size_t index);
    void releaseBoundKey(const Event& noteOff);
    bool hasLostItsKey(const std::optional<PlayRequest>& request) const;
    void stopReleasedBinding();

    void addToInputWindow(const Event& note);
    void flushInputWindow();
    void applyKeysLock(juce::Range<int> samples);
    void handleInputGroup(int sample);
    bool handleInputEvent(const Event& note, bool playsThroughMotion);
    void updateLiveChord(Core::Sequencer::Transform& transform, bool continuePhase);

    //==================================================================================================================
    const Services services;
    LiveMotion motion { services.project };
    LivePlayers players { services.sendToTrack };

    // The message thread's.
    ReleasePool previews;
    PlaybackState shownState;
    std::optional<Core::Sequencer::ScopedObserver<LivePlaybackEngine, Arrangement>> arrangementObserver;

    // Shared.
    std::atomic<double> preparedSampleRate { 0.0 }, chordDuration { 1.0 };
    std::atomic<bool> playQuantize { false }, quantizeToChordDuration { false }, retrigger { false };
    std::atomic<bool> latch { false }, chordsOnly { false }, chordMute { false }, resetRequested { false };
    std::atomic<bool> requestsHeld { false };
    std::atomic<Uid> mainArrangementUid {}, masterTrackUid {}, motionTrackUid {};
    Published<PlaybackState> states;
    PlaybackState lastPublishedState; // audio thread

    /** Guards the next member. The audio thread only tries it. */
    juce::SpinLock slotLock;
    std::optional<PendingRequest> pending;

    // The audio thread's.
    PositionInfo blockPosition;
    juce::Optional<PositionInfo> hostPosition;
    double sampleRate = 0.0, bpm = 0.0;
    std::int64_t samplePosition = 0;
    bool wasRunning = false, transportWasPlaying = false;
    bool masterHasInput = true;
    Uid lastMotionTrackUid = Core::Sequencer::noUid;
    Block block;

    std::optional<PlayRequest> incoming, current;
    LiveChord liveChord;

    /** The presses that await their release: of bound keys, and of the notes that were passed on. */
    KeyCounts boundKeyCounts {};
    std::array<KeyCounts, MidiEvents::numChannels> channelKeyCounts {};

    InputEvents eventIndex = makeReservedInputEvents();
    InputEvents inputWindow = makeReservedInputEvents();
    juce::MidiBuffer keysLockIn = MidiEvents::makeReservedBuffer();
    juce::MidiBuffer keysLockOut = MidiEvents::makeReservedBuffer();
    juce::MidiBuffer output = MidiEvents::makeReservedBuffer();
};
} // namespace Orvanta::Playback
