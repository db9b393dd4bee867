/*
 * Sorts incoming MIDI into keyswitches, bound keys and ordinary notes, and turns it into play
 * requests or passed-on output. Ordinary notes gather in `inputWindow`, go through the keys lock
 * in groups of equal sample, and then either build the live chord or go to `output`. Bound keys
 * set `incoming` directly. The window must be flushed before the players are rendered for a later
 * event, since its notes lie earlier and rendering never goes back. `boundKeyCounts` and
 * `channelKeyCounts` remember what a press began, so that its release goes the same way.
 */
#include "playback/live/LivePlaybackEngine.h"

#include "playback/keyboard/KeyboardStateManager.h"

// What becomes of the MIDI that the player sends in.

namespace Orvanta::Playback
{
using MidiEvents::isNoteOff;
using MidiEvents::isNoteOn;
using MidiEvents::keyOf;

namespace
{
constexpr double inputWindowSeconds = 0.025;
constexpr int lowestBoundKey = 12;

std::size_t channelIndexOf(const MidiEvents::Event& event)
{
    return static_cast<std::size_t>(event.getMessage().getChannel() - 1);
}
} // namespace

void LivePlaybackEngine::handleEvent(const Event& event)
{
    // Strictly earlier, so events of one sample still count together: when one bound key is
    // released at 100 and another is struck at 100, the second becomes `incoming` before the
    // release can stop the first.
    const auto hasPassed = [&event](std::optional<int> sample) { return sample && *sample < event.samplePosition; };

    if (hasPassed(block.releaseSample))
        stopReleasedBinding();

    if (hasPassed(block.windowEnd))
        flushInputWindow();

    if (isNoteOn(event) || isNoteOff(event))
        handleNote(event);
    else if (MidiEvents::isAllNotesOff(event))
        handleAllNotesOff(event);
    else
        MidiEvents::add(output, event);
}

void LivePlaybackEngine::handleNote(const Event& note)
{
    const auto key = static_cast<int>(keyOf(note));
    const auto isKeyswitch = handleKeyswitch(note);
    const auto boundIndex = block.bindings->findKey(key);
    // A keyswitch wins over a binding on the same key. Presses of bound keys below
    // `lowestBoundKey` are dropped: they neither trigger nor sound.
    const auto isOrdinary = !isKeyswitch && !boundIndex;

    if (isNoteOn(note))
    {
        if (isOrdinary)
            addToInputWindow(note);
        else if (!isKeyswitch && key >= lowestBoundKey)
            triggerBinding(note, *boundIndex);

        return;
    }

    // A release ends whatever its press began, even if the key has been given another job since.
    if (boundKeyCounts[keyOf(note)] > 0)
        releaseBoundKey(note);
    else if (isOrdinary)
        return addToInputWindow(note);

    // The lock learns of waiting presses only when the window is flushed, so this must come before
    // asking whether it holds the key. If it does, it gets the release even though the key is now
    // a keyswitch or bound.
    flushInputWindow();

    if (services.keysLock.isKeyHeld(note.getMessage().getChannel(), key))
        addToInputWindow(note);
}

void LivePlaybackEngine::handleAllNotesOff(const Event& event)
{
    const auto sample = event.samplePosition;

    flushInputWindow();
    startIncomingIfDue(sample);
    renderPlayers(sample);
    resetLiveInput();
    // resetLiveInput keeps these counts for releases still to come, but here the message itself is
    // handed on to end the channel's notes.
    channelKeyCounts[channelIndexOf(event)].fill(0);

    MidiEvents::add(keysLockIn, event);
    applyKeysLock({ sample, sample + 1 });
    MidiEvents::addAll(output, keysLockOut);
}

/** True when the key is a keyswitch. */
bool LivePlaybackEngine::handleKeyswitch(const Event& note)
{
    const auto key = static_cast<int>(keyOf(note));
    const auto isKeyswitch = services.keyboard.isKeyOn(KeyLayer::triggerKey, key);

    if (isKeyswitch && isNoteOn(note))
        services.pressKeyswitch(key - lowestKeyswitch);

    return isKeyswitch;
}

//======================================================================================================================
void LivePlaybackEngine::triggerBinding(const Event& noteOn, std::size_t index)
{
    const auto sample = noteOn.samplePosition;
    const auto key = keyOf(noteOn);

    flushInputWindow();
    startIncomingIfDue(sample);
    renderPlayers(sample);
    // Counted even if the latch turns the clip off below, since the key's release will take one
    // off again.
    ++boundKeyCounts[key];

    if (latch && current && current->triggerKey == key)
    {
        stopAll();
        return;
    }

    const auto& clip = block.bindings->getBoundClip(index);

    incoming = PlayRequest { .item = { .arrangementUid = clip.arrangementUid,
                                       .trackUid = clip.trackUid,
                                       .clipUid = clip.clipUid,
                                       .loopLength = clip.resolution,
                                       .sequence = clip.notes,
                                       .sustained = clip.hasNoNoteOff },
                             .kind = RequestKind::boundKey,
                             .triggerKey = key,
                             .binding = block.bindings->getChildTrackSlices(index),
                             .velocity = noteOn.getMessage().getFloatVelocity() };

    // Without quantize the start falls on `sample` and happens at once; otherwise the request
    // waits, across blocks if need be.
    scheduleIncoming(sample);
    startIncomingIfDue(sample);
}

void LivePlaybackEngine::releaseBoundKey(const Event& noteOff)
{
    const auto sample = noteOff.samplePosition;

    flushInputWindow();
    startIncomingIfDue(sample);
    renderPlayers(sample);
    // Needs a count above zero, which handleNote has checked.
    --boundKeyCounts[keyOf(noteOff)];
    block.releaseSample = sample;

    // A key let go before its quantized start drops the request. What already sounds is left to
    // stopReleasedBinding, once the events of this sample are through.
    if (hasLostItsKey(incoming))
        incoming.reset();
}

bool LivePlaybackEngine::hasLostItsKey(const std::optional<PlayRequest>& request) const
{
    // Counts rather than flags, so a key struck twice needs two releases. A request without a
    // `triggerKey`, such as a preview, has no key to lose.
    return !latch && request && request->triggerKey && boundKeyCounts[*request->triggerKey] == 0;
}

/** A released chord plays on for as long as another waits to take over. */
void LivePlaybackEngine::stopReleasedBinding()
{
    block.releaseSample.reset();

    if (!incoming && hasLostItsKey(current))
        stopAll();
}

//======================================================================================================================
void LivePlaybackEngine::addToInputWindow(const Event& note)
{
    // The first note opens the window and later ones do not extend it. At 48000 Hz it spans 1200
    // samples, so notes at 100 and 900 share one that ends at 1300.
    if (!block.windowEnd)
        block.windowEnd = note.samplePosition + static_cast<int>(inputWindowSeconds * sampleRate);

    inputWindow.push_back(note);
}

void LivePlaybackEngine::flushInputWindow()
{
    for (auto next = inputWindow.begin(); next != inputWindow.end();)
    {
        const auto sample = next->samplePosition;

        for (; next != inputWindow.end() && next->samplePosition == sample; ++next)
            MidiEvents::add(keysLockIn, *next);

        // This start is for a request that was already due; the one after handleInputGroup is for
        // what the group itself has made.
        startIncomingIfDue(sample);
        renderPlayers(sample);
        handleInputGroup(sample);
        scheduleIncoming(sample);
        startIncomingIfDue(sample);
    }

    inputWindow.clear();
    block.windowEnd.reset();
}

/** Empties `keysLockIn`, and leaves what became of it in `keysLockOut`. */
void LivePlaybackEngine::applyKeysLock(juce::Range<int> samples)
{
    const auto liveClip =
        current ? KeysLock::LiveClip { current->item.clipUid, current->item.arrangementUid } : KeysLock::LiveClip {};

    keysLockOut.clear();
    services.keysLock.process(keysLockIn, keysLockOut, liveClip, samples, block.record);
    keysLockIn.clear();
    // Keeps finishBlock from running the lock a second time over the whole block.
    block.keysLockApplied = true;
}

/** The notes of one sample make one change of chord, releases first. */
void LivePlaybackEngine::handleInputGroup(int sample)
{
    applyKeysLock({ sample, sample + 1 });

    auto* transform = motion.read();
    const auto playsThroughMotion = transform != nullptr && !chordsOnly
                                    && services.getLiveInputRouting().trackUid == Core::Sequencer::noUid
                                    && !isCurrent(RequestKind::boundKey) && !isIncoming(RequestKind::boundKey);

    const auto handleAll = [&](auto isWanted)
    {
        auto changesChord = false;

        for (const auto note : keysLockOut)
            if (isWanted(note) && handleInputEvent(note, playsThroughMotion))
                changesChord = true;

        return changesChord;
    };

    // Read before the releases are handled, so a chord swapped for another within one sample still
    // counts as held.
    const auto wasHeld = liveChord.isHeld();
    const auto hasReleases = handleAll(isNoteOff);
    const auto hasPresses = handleAll(isNoteOn);

    // Only notes taken by the live chord get here, and that needs `playsThroughMotion`, so
    // `transform` is not null. Adding E to a held C continues the phase, as does letting E go. A
    // chord struck from nothing does not, nor does the added E when `retrigger` is on.
    if (hasReleases || hasPresses)
        updateLiveChord(*transform, !hasPresses || (wasHeld && !retrigger));

    if (liveChord.isHeld())
        return;

    // The next key begins a new chord, also while the latched one plays on.
    liveChord.clear();

    if (!latch)
        stopRequestsOfKind(RequestKind::liveChord);
}

/** True when the live chord takes the note, false when it is passed on. */
bool LivePlaybackEngine::handleInputEvent(const Event& note, bool playsThroughMotion)
{
    const auto key = static_cast<std::uint8_t>(keyOf(note));
    auto& passedCount = channelKeyCounts[channelIndexOf(note)][key];

    if (!playsThroughMotion)
        liveChord.clear();

    // A release follows its press: key 60 struck without motion has a count of 1, so its note-off
    // is passed on even if motion has come on since.
    if (!playsThroughMotion || (isNoteOff(note) && passedCount > 0))
    {
        // A stray note-off is passed on too, but the count stops at zero, or the next press would
        // go uncounted.
        passedCount = std::max(passedCount + (isNoteOn(note) ? 1 : -1), 0);
        MidiEvents::add(output, note);
        return false;
    }

    if (isNoteOn(note))
        liveChord.press(key, note.getMessage().getVelocity());
    else
        liveChord.release(key);

    return true;
}

void LivePlaybackEngine::updateLiveChord(Core::Sequencer::Transform& transform, bool continuePhase)
{
    // If nothing is rendered, `incoming` stays as it was. Otherwise the chord replaces any waiting
    // request, and flushInputWindow schedules it.
    if (auto item = liveChord.render(transform, latch))
        incoming =
            PlayRequest { .item = std::move(*item), .kind = RequestKind::liveChord, .continuePhase = continuePhase };
}
} // namespace Orvanta::Playback
