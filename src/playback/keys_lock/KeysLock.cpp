/*
 * Runs the lock across two threads. The message thread publishes a snapshot of scale, bound keys,
 * arrangements and targets; process() reads it, keeps the current chord in step with the song or
 * the live clip, and sends notes through a KeyMap into HeldKeys. A newly found chord travels back
 * through shownTarget. Atomic flags tell the timer callback when to redraw the keyboard and notify
 * the observers.
 */
#include "playback/keys_lock/KeysLock.h"

#include "core/sequencer/base/Ticks.h"
#include "playback/keyboard/KeyboardStateManager.h"

namespace Orvanta::Playback
{
namespace
{
constexpr int timerIntervalMs = 50;

/** The song position just before a sample ends. A chord that begins during a sample has that sample, because a note
    written at the same tick arrives there too. */
double getTickAtEndOf(int sample, const Transport::BlockRecord& block)
{
    constexpr double almostOneSample = 0.999;

    const auto isAfterJump = block.jump && sample >= block.jump->sampleOffset;
    const auto origin = isAfterJump ? block.jump->toPosition : block.startPosition;
    // With a jump at offset 100, sample 130 lies 30.999 samples after toPosition. A whole extra
    // sample would already reach a chord that begins on the next one.
    const auto samplesSinceOrigin = sample - (isAfterJump ? block.jump->sampleOffset : 0) + almostOneSample;
    const auto position = origin + samplesSinceOrigin * block.quarterNotesPerSample;

    // Positions before the start count as tick 0, where a chord placed at 0 is found.
    return std::max(position * Core::Sequencer::ticksPerQuarterNote, 0.0);
}
} // namespace

KeysLock::KeysLock(KeyboardStateManager& keyboardToMark)
    : WakingTimer(timerIntervalMs), keyboard(keyboardToMark), heldKeys(keyboardToMark.getLayer(KeyLayer::held))
{
    wake();
}

KeysLock::~KeysLock()
{
    // Done here, while the members that timerCallback() uses still exist.
    sleep();
}

void KeysLock::setBypassed(bool shouldBypass)
{
    bypassed = shouldBypass;
    markStateChanged();
}

void KeysLock::setSuspended(bool shouldSuspend)
{
    suspended = shouldSuspend;
    markStateChanged();
}

void KeysLock::setType(KeysLockType newType)
{
    // A number from outside the enumerators is pulled to the nearest end.
    type = std::clamp(newType, KeysLockType::scaleNotesMapped, KeysLockType::chordScales);
    markStateChanged();
}

void KeysLock::markStateChanged()
{
    // The flags go up before the wake, because the callback consults the same flags before it
    // sleeps. A change that arrives while it runs thus keeps it awake.
    stateChanged = true;
    targetChanged = true;
    wake();
}

//======================================================================================================================
void KeysLock::setProject(Core::Sequencer::Project& project, Arrangements newArrangements)
{
    // Has to precede the call below, which rebuilds at once and, through publishSnapshot(), sends
    // these arrangements to the audio thread.
    arrangements = newArrangements;
    targetMap.setProject(project);
}

void KeysLock::selectedScaleChanged(const ScalePtr& scale)
{
    selectedScale = scale;
    targetMap.setScale(scale);
    // setScale() merely schedules its rebuild, so this snapshot pairs the new scale with the
    // present targets. The rebuild publishes again with renewed extensions.
    publishSnapshot();
    targetChanged = true;
    wake();
}

void KeysLock::boundKeysChanged(const std::vector<std::uint8_t>& keys)
{
    boundKeys.reset();

    for (const auto key : keys)
        if (key < boundKeys.size())
            boundKeys.set(key);

    publishSnapshot();
}

void KeysLock::publishSnapshot()
{
    snapshots.publish({ selectedScale, boundKeys, arrangements, targetMap.getTargets() });
}

KeysLock::ScalePtr KeysLock::getChordScale()
{
    const auto& target = shownTarget.read();
    return target != nullptr ? target->chordScale : nullptr;
}

void KeysLock::timerCallback()
{
    // The flag is cleared before the observers are called, so a change made meanwhile is reported
    // on the next tick.
    if (stateChanged.exchange(false))
        notifyObservers(&Observer::keysLockStateChanged);

    const auto hasChanged = targetChanged.exchange(false);

    if (hasChanged)
        updateKeyboard();

    if (hasChanged || shownTarget.read() == nullptr)
        notifyObservers(&Observer::keysLockTargetChanged, *this, getChordScale());

    // Without a target the observers have heard so once. While the lock is on the audio thread may find a new target
    // at any block, and it posts nothing, so the timer keeps watching; while it is off nothing shows the target.
    sleepUnless([this] { return isActive() || stateChanged.load() || targetChanged.load(); });
}

void KeysLock::updateKeyboard()
{
    // While the lock is off, the default map lacks a scale and so clears the marks and labels.
    const auto map = isActive() ? KeyMap { type, selectedScale.get(), shownTarget.read().get() } : KeyMap {};
    map.updateKeyboardLayers(keyboard);
    map.updateKeyLabels(keyboard);
}

//======================================================================================================================
void KeysLock::process(const juce::MidiBuffer& in, juce::MidiBuffer& out, LiveClip liveClip, juce::Range<int> samples,
                       const Transport::BlockRecord& block)
{
    const auto& snapshot = snapshots.read();
    // Read once, so that a switch in mid-block cannot leave some events locked and others not.
    const auto isLocking = isActive();

    const auto followSongTo = [&](int sample)
    {
        if (isLocking && block.isPlaying)
            assignTarget(snapshot.targets.findAt(getTickAtEndOf(sample, block), snapshot.arrangements.main));
    };

    // assignTarget() ignores null, so this is tried again in each block until a chord turns up.
    if (currentTarget == nullptr && followsChords(type))
        assignTarget(snapshot.targets.first(snapshot.arrangements.scaleChordSet));

    if (isLocking && !block.isPlaying)
        assignTarget(snapshot.targets.findByClip(liveClip.clipUid, liveClip.arrangementUid));

    // The target is brought up to the first sample, then to each event before that event is
    // mapped, and finally to the last sample, so that a chord change shows even when no key is
    // played.
    followSongTo(samples.getStart());

    for (const auto event : in)
    {
        if (samples.contains(event.samplePosition))
        {
            followSongTo(event.samplePosition);
            mapEvent(event, snapshot, isLocking, out);
        }
    }

    // In a range of one sample the last is the first, which has been followed already.
    if (samples.getLength() > 1)
        followSongTo(samples.getEnd() - 1);
}

void KeysLock::setLiveClip(LiveClip liveClip)
{
    assignTarget(snapshots.read().targets.findByClip(liveClip.clipUid, liveClip.arrangementUid));
}

void KeysLock::assignTarget(const SharedTarget& candidate)
{
    // A gap between chords yields null, and the chord before it stays in force.
    if (candidate == nullptr || candidate == currentTarget)
        return;

    currentTarget = candidate;
    shownTarget.publish(candidate);
    targetChanged = true;

    // A wake from the audio thread would post a message, which can allocate; the timer is awake while the lock is on.
    if (juce::MessageManager::existsAndIsCurrentThread())
        wake();
}

void KeysLock::mapEvent(const MidiEvents::Event& event, const Snapshot& snapshot, bool isLocking, juce::MidiBuffer& out)
{
    const auto isPress = MidiEvents::isNoteOn(event);

    if (!isPress && !MidiEvents::isNoteOff(event))
    {
        // The locked notes end before the event itself goes out. Other events that are not notes
        // pass unchanged.
        if (MidiEvents::isAllNotesOff(event))
            heldKeys.releaseAll(event, out);

        MidiEvents::add(out, event);
        return;
    }

    const auto key = MidiEvents::keyOf(event);
    // Even with the lock off a release goes through HeldKeys, which still knows a note started
    // under the lock.
    const auto note = isLocking ? mapNote(key, snapshot) : HeldKeys::Note { .pitch = static_cast<std::uint8_t>(key) };

    if (isPress)
        heldKeys.press(event, note, out);
    else
        heldKeys.release(event, note, out);
}

std::optional<HeldKeys::Note> KeysLock::mapNote(std::size_t key, const Snapshot& snapshot) const
{
    // A bound key gets a default map and keeps its pitch, but its note counts as locked and is
    // marked and counted like the rest.
    const auto map = snapshot.boundKeys[key] ? KeyMap {} : KeyMap { type, snapshot.scale.get(), currentTarget.get() };

    if (const auto pitch = map.mapNote(static_cast<int>(key)))
        return HeldKeys::Note { .pitch = static_cast<std::uint8_t>(*pitch), .isLocked = true };

    return std::nullopt;
}
} // namespace Orvanta::Playback
