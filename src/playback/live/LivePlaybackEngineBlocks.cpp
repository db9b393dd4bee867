/*
 * Takes one audio block from incoming MIDI to rendered notes. A request waits in `incoming` until
 * its quantized sample, then moves to `current`, which the players sound from then on. `block` is
 * rebuilt at the start of processBlock, while `current`, `incoming` and `samplePosition` carry
 * over to the next one. A switch to a new item first renders the players up to that sample, so the
 * old item sounds exactly until the new one starts. setPositionInfo must come before processBlock,
 * which reads the tempo and position it stores.
 */
#include "playback/live/LivePlaybackEngine.h"

#include "playback/keyboard/KeyboardStateManager.h"

// The course of one block, and how requests start and stop within it.

namespace Orvanta::Playback
{
using Core::Sequencer::noUid;

namespace
{
constexpr double defaultBpm = 120.0;
constexpr double secondsPerMinute = 60.0;

/** Hosts start a little early, where the keys lock would still find the chord before. */
Transport::BlockRecord withStartOnTheBeat(Transport::BlockRecord record)
{
    // Rounds up, so 3.98 becomes 4.0 and a whole 4.0 stays as it is. A jump in the same block must
    // land on that same position, so its target is overwritten too.
    if (record.justStarted)
    {
        record.startPosition = std::ceil(record.startPosition);

        if (record.jump)
            record.jump->toPosition = record.startPosition;
    }

    return record;
}
} // namespace

void LivePlaybackEngine::setPositionInfo(const PositionInfo& position,
                                         const juce::Optional<PositionInfo>& unsyncedHostPosition)
{
    blockPosition = position;
    hostPosition = unsyncedHostPosition;
}

// Stops and position come first, so that the block's events do not meet stale state. The pending
// request is taken before the keys are handled, so a key struck in this block can still replace it
// while it waits.
void LivePlaybackEngine::processBlock(int numSamples, juce::MidiBuffer& midi, const Transport::BlockRecord& record)
{
    block = { .numSamples = numSamples, .record = withStartOnTheBeat(record), .bindings = &services.bindings.read() };
    sampleRate = preparedSampleRate;
    bpm = blockPosition.getBpm().orFallback(defaultBpm);
    stopWhatIsOutOfDate();

    // Negated so that NaN fails the test too. The block then ends here: `midi` keeps its events,
    // and `samplePosition` stands still.
    if (!(sampleRate > 0.0 && bpm > 0.0))
        return;

    followLiveInputTrack();
    followPosition();
    updatePlayerTiming();
    takePendingRequest();
    scheduleIncoming(0);

    output.clear();
    indexEventsWithoutCancellingPairs(midi, eventIndex);

    for (const auto& event : eventIndex)
        handleEvent(event);

    finishBlock();

    // Not swapped: our buffer is the one that never has to grow.
    midi.clear();
    MidiEvents::addAll(midi, output);
}

void LivePlaybackEngine::stopWhatIsOutOfDate()
{
    if (resetRequested.exchange(false))
        resetLiveInput();

    if (block.bindings->keys.empty())
    {
        boundKeyCounts.fill(0);
        stopRequestsOfKind(RequestKind::boundKey);
    }

    // The exchange stores the new uid while comparing it with the last, so this stops once per
    // change. `incoming` survives, and chooseDestination sends it by the new uid.
    if (const auto trackUid = motionTrackUid.load(); std::exchange(lastMotionTrackUid, trackUid) != trackUid)
        stopAll();
}

/** The engines end the notes of a chosen track that loses the live input, but not the master track's. */
void LivePlaybackEngine::followLiveInputTrack()
{
    const auto masterHadInput = std::exchange(masterHasInput, services.getLiveInputRouting().trackUid == noUid);

    if (masterHasInput || !masterHadInput)
        return;

    // Borrowed as a scratch buffer: it still holds the last block's events, and processBlock
    // clears it again before handling new ones.
    output.clear();
    players.endUnroutedNotes(output);

    // Each counted note-on gets its own note-off, so a key counted twice on a channel gets two,
    // and the counts end at zero. JUCE numbers channels from 1, the array from 0.
    for (std::size_t channel = 0; channel < channelKeyCounts.size(); ++channel)
        for (std::size_t key = 0; key < MidiEvents::numKeys; ++key)
            for (auto& count = channelKeyCounts[channel][key]; count > 0; --count)
                output.addEvent(juce::MidiMessage::noteOff(static_cast<int>(channel) + 1, static_cast<int>(key)), 0);

    services.sendToTrack(masterTrackUid, output);
}

void LivePlaybackEngine::followPosition()
{
    const auto transportPlays = services.transport.isPlaying();
    const auto isRunning = transportPlays || (hostPosition && hostPosition->getIsPlaying());

    // The song's start stops what plays live. Before the block's keys are read, so that a chord struck on the song's
    // first beat plays on.
    if (!std::exchange(transportWasPlaying, transportPlays) && transportPlays)
        resetLiveInput();

    // The transport's position wins over the host's. Without a sample time the value stays as
    // finishBlock left it.
    if (isRunning)
        samplePosition = (transportPlays ? blockPosition : *hostPosition).getTimeInSamples().orFallback(samplePosition);

    // True only in the block where running ends. The quantize grid starts again from 0, and a
    // latched item, which no key release would end, is stopped here.
    if (std::exchange(wasRunning, isRunning) && !isRunning)
    {
        samplePosition = 0;

        if (latch)
            resetLiveInput();
    }
}

void LivePlaybackEngine::takePendingRequest()
{
    std::optional<PendingRequest> request;

    if (requestsHeld)
        return;

    // Waiting for the lock would stall the audio thread, so a failed try leaves the request in
    // `pending` for the next block. The swap empties the slot, so a request is taken once.
    if (const juce::SpinLock::ScopedTryLockType guard(slotLock); guard.isLocked())
        request.swap(pending);

    if (!request)
        return;

    // A null sequence asks for a stop. With latch on it only withdraws a waiting preview, and what
    // sounds plays on.
    if (request->sequence == nullptr)
    {
        if (isIncoming(RequestKind::preview))
            incoming.reset();

        if (!latch)
            stopAll();
    }
    else if (current && current->item.isSameItemAs(*request) && !current->item.asWritten)
    {
        // Asking again for the item that plays turns it off. A waiting preview of it must go too,
        // or it would start the item again.
        if (isIncoming(RequestKind::preview) && incoming->item.isSameItemAs(*request))
            incoming.reset();

        stopAll();
    }
    else
    {
        incoming = PlayRequest { .item = std::move(*request), .kind = RequestKind::preview };
    }
}

void LivePlaybackEngine::finishBlock()
{
    flushInputWindow();
    // Called in each finished block, not just after a release: a binding that outlived its key
    // because another request was waiting ends here once nothing waits.
    stopReleasedBinding();
    startIncomingIfDue(block.numSamples);
    renderPlayers(block.numSamples);

    // The lock follows the song's chords also while nothing is played.
    if (!block.keysLockApplied)
        applyKeysLock({ 0, block.numSamples });

    if (current && !current->item.sustained && players.getMainPlayer().getProgress() < 0.0f)
        stopAll();

    for (const auto event : output)
        if (const auto starts = MidiEvents::isNoteOn(event); starts || MidiEvents::isNoteOff(event))
            services.keyboard.setKey(event.getMessage().getNoteNumber(), KeyLayer::livePlayback, starts);

    // Moves on even while nothing runs, so that quantized starts still come due; followPosition
    // overwrites it while the transport or host plays.
    samplePosition += block.numSamples;
    publishState();
}

void LivePlaybackEngine::publishState()
{
    PlaybackState state;

    if (current)
        state = { .state = current->kind,
                  .arrangementUid = current->item.arrangementUid,
                  .trackUid = current->item.trackUid,
                  .clipUid = current->item.clipUid,
                  .isTrackPreview = current->item.clipUid == noUid,
                  .sustained = current->item.sustained };

    if (current && current->binding != nullptr)
    {
        state.mode = current->binding->mode;
        state.loopLength = current->binding->length;
        state.progressTrackUid = current->binding->firstClosedTrackUid;
    }

    // Published on a change only, which wakes the message thread's timer.
    if (state == lastPublishedState)
        return;

    lastPublishedState = state;
    states.publish(state);
    wake();
}

//======================================================================================================================
int LivePlaybackEngine::getQuantizedStart(int sample) const
{
    const auto quarterNotes = quantizeToChordDuration ? chordDuration.load() : 1.0;
    const auto grid = std::trunc(quarterNotes * sampleRate * secondsPerMinute / bpm);

    if (!playQuantize || !(grid > 0.0 && std::isfinite(grid)))
        return sample;

    // A count-in runs at negative positions.
    const auto past = std::fmod(static_cast<double>(samplePosition) + sample, grid);
    // At 48000 Hz and 120 bpm a quarter note makes a grid of 24000 samples. From position 23900
    // the wait is 100; from -100 it is 100 as well, since fmod keeps the sign; on the grid it is
    // 0.
    const auto wait = past > 0.0 ? grid - past : -past;

    // How far beyond the block does not matter: the next one asks again.
    return static_cast<int>(std::min(sample + wait, block.numSamples + 1.0));
}

void LivePlaybackEngine::scheduleIncoming(int sample)
{
    block.pendingStart = incoming ? std::optional(getQuantizedStart(sample)) : std::nullopt;
}

void LivePlaybackEngine::startIncomingIfDue(int sample)
{
    if (!incoming || !block.pendingStart || *block.pendingStart > sample)
        return;

    renderPlayers(*std::exchange(block.pendingStart, std::nullopt));
    startIncomingRequest();
}

void LivePlaybackEngine::startIncomingRequest()
{
    current = std::exchange(incoming, std::nullopt);
    services.keyboard.setAllKeys(KeyLayer::livePlayback, false);
    // Reads the loop length from `current`, so it has to follow the exchange above.
    updatePlayerTiming();
    players.start(*current, chooseDestination(*current), retrigger);
    services.keysLock.setLiveClip({ current->item.clipUid, current->item.arrangementUid });
}

/** The track that must play the request, or noUid for whichever has the live input. */
LivePlaybackEngine::Uid LivePlaybackEngine::chooseDestination(const PlayRequest& request) const
{
    if (lastMotionTrackUid != noUid)
        return lastMotionTrackUid;

    if (masterTrackUid == noUid || request.item.arrangementUid != mainArrangementUid)
        return noUid;

    if (request.item.trackUid != masterTrackUid)
        return request.item.trackUid;

    const auto [inputTrackUid, source] = services.getLiveInputRouting();

    // From here on the request belongs to the master track. It follows the live input, unless a
    // bound key is played while another track has that input.
    if (request.kind != RequestKind::boundKey || inputTrackUid == noUid || inputTrackUid == masterTrackUid)
        return noUid;

    const auto recordsBoundTrack =
        source == LiveInputSource::recorder && request.binding->childTrackUids.contains(inputTrackUid);
    return recordsBoundTrack ? noUid : request.item.trackUid;
}

void LivePlaybackEngine::updatePlayerTiming()
{
    if (current)
        players.updateTiming(*current, sampleRate, bpm);
}

void LivePlaybackEngine::renderPlayers(int toSample)
{
    // Rendering only moves forward: with `renderedUpTo` at 200, a call for 150 does nothing and
    // one for 512 renders 200 to 512.
    if (const auto end = std::min(toSample, block.numSamples); end > block.renderedUpTo)
        players.render({ std::exchange(block.renderedUpTo, end), end }, chordMute, output);
}

void LivePlaybackEngine::stopRequestsOfKind(RequestKind kind)
{
    if (isIncoming(kind))
        incoming.reset();

    if (isCurrent(kind))
        stopAll();
}

void LivePlaybackEngine::stopAll()
{
    // `incoming` is left alone, so a waiting request can still start after a stop; resetLiveInput
    // drops it as well.
    current.reset();
    players.stop();
    services.keyboard.setAllKeys(KeyLayer::livePlayback, false);
}

/** The notes that were passed on still sound, so their counts stay: their releases must get through too. */
void LivePlaybackEngine::resetLiveInput()
{
    liveChord.clear();
    boundKeyCounts.fill(0);
    incoming.reset();
    stopAll();
}
} // namespace Orvanta::Playback
