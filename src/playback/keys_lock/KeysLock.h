#pragma once

#include "core/sequencer/base/WakingTimer.h"
#include "playback/handover/Published.h"
#include "playback/keys_lock/HeldKeys.h"
#include "playback/keys_lock/KeyMap.h"
#include "playback/keys_lock/TargetMap.h"
#include "playback/transport/Transport.h"

namespace Orvanta::Playback
{
/** Moves the notes that the player sends in onto the selected scale, or onto the current chord: the one under the play
    position, or else the one last played live. The on-screen keyboard is kept showing what each key will do.

    Each group of operations says its thread. The audio thread neither waits nor allocates; observers hear from a timer,
    which sleeps while nothing changes.
*/
class KeysLock final : public Core::Sequencer::ISubject, private Core::WakingTimer
{
public:
    using Uid = Core::Sequencer::Uid;
    using ScalePtr = Core::MusicTheory::ScalePtr;

    class Observer : public Core::Sequencer::IObserver
    {
    public:
        /** Repeated, with null, for as long as there is no current chord. */
        virtual void keysLockTargetChanged(KeysLock&, const ScalePtr& /*chordScale*/) {}

        /** The lock has been switched, suspended or given a type. */
        virtual void keysLockStateChanged() {}
    };

    struct Arrangements
    {
        /** The one that the transport plays. */
        Uid main = Core::Sequencer::noUid;

        /** Its first chord stands in until another has been played. */
        Uid scaleChordSet = Core::Sequencer::noUid;
    };

    /** The clip that is being played live, if any. */
    struct LiveClip
    {
        Uid clipUid = Core::Sequencer::noUid;
        Uid arrangementUid = Core::Sequencer::noUid;
    };

    explicit KeysLock(KeyboardStateManager& keyboardToMark);
    ~KeysLock() override;

    // Any thread.

    void setBypassed(bool shouldBypass);

    /** Like bypassing, for the time of a chord edit. */
    void setSuspended(bool shouldSuspend);

    void setType(KeysLockType newType);
    bool isChordScalesActive() const { return isActive() && type == KeysLockType::chordScales; }

    // The message thread.

    /** Call again whenever the arrangements have been replaced. */
    void setProject(Core::Sequencer::Project& project, Arrangements newArrangements);

    /** The owner passes on every change of the Browse page's scale, and of the bound keys, which are never remapped. */
    void selectedScaleChanged(const ScalePtr& scale);
    void boundKeysChanged(const std::vector<std::uint8_t>& keys);

    /** The current chord's; null without one. */
    ScalePtr getChordScale();

    // The audio thread.

    /** Adds to `out` what becomes of the events of `in` that lie in the range of samples. A key always ends the note
        that it started, provided that every release and all-notes-off passes through here, also while bypassed. */
    void process(const juce::MidiBuffer& in, juce::MidiBuffer& out, LiveClip liveClip, juce::Range<int> samples,
                 const Transport::BlockRecord& block);

    /** Makes the clip's chord the current one; does nothing for a clip that is no chord of a master track. */
    void setLiveClip(LiveClip liveClip);

    /** True while a note that this key started through process() awaits its release. */
    bool isKeyHeld(int channel, int key) const { return heldKeys.isHeld(channel, key); }

private:
    /** All that the audio thread needs to know of the message thread's world. */
    struct Snapshot
    {
        ScalePtr scale {};
        MidiEvents::KeySet boundKeys {};
        Arrangements arrangements {};
        ChordTargets targets {};
    };

    bool isActive() const { return !bypassed && !suspended; }
    void publishSnapshot();
    void markStateChanged();
    void timerCallback() override;
    void updateKeyboard();

    void assignTarget(const SharedTarget& candidate);
    void mapEvent(const MidiEvents::Event& event, const Snapshot& snapshot, bool isLocking, juce::MidiBuffer& out);
    std::optional<HeldKeys::Note> mapNote(std::size_t key, const Snapshot& snapshot) const;

    KeyboardStateManager& keyboard;

    std::atomic<KeysLockType> type { KeysLockType::scaleNotesMapped };
    std::atomic<bool> bypassed { false };
    std::atomic<bool> suspended { false };
    std::atomic<bool> stateChanged { false };

    /** Raised by whatever changes what the keys play. */
    std::atomic<bool> targetChanged { false };

    // The message thread's.
    ScalePtr selectedScale;
    MidiEvents::KeySet boundKeys;
    Arrangements arrangements;
    TargetMap targetMap { [this] { publishSnapshot(); } };

    Published<Snapshot> snapshots;

    /** The current target, on its way back to the message thread. */
    Published<SharedTarget> shownTarget;

    // The audio thread's.
    SharedTarget currentTarget;
    HeldKeys heldKeys;
};
} // namespace Orvanta::Playback
