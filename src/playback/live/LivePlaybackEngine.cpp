/*
 * Turns what the views ask for into requests and puts them, one at a time, into a slot that the
 * audio thread empties. Clips and tracks are rendered to MIDI here first, on the message thread.
 * In the other direction, the timer reads the state that the audio thread published, works out
 * which clip a track preview has reached, and tells the observers when the item has changed.
 * Posting a request wakes the timer, which sleeps again when idle.
 */
#include "playback/live/LivePlaybackEngine.h"

// Requests from the views, and what the views are told.

namespace Orvanta::Playback
{
using namespace Core::Sequencer;

namespace
{
constexpr int timerIntervalMs = 50;

/** The clip under a track preview changes without anyone being told. */
Uid announcedClipOf(const PlaybackState& state)
{
    return state.isTrackPreview ? noUid : state.clipUid;
}

// Leaves out the clip of a track preview, so passing from one clip to the next is not announced.
// The request kind is not compared either.
bool isSameItem(const PlaybackState& a, const PlaybackState& b)
{
    return a.isTrackPreview == b.isTrackPreview && a.arrangementUid == b.arrangementUid && a.trackUid == b.trackUid
           && announcedClipOf(a) == announcedClipOf(b);
}

std::shared_ptr<Track> findTrack(const Project& project, Uid arrangementUid, Uid trackUid)
{
    const auto arrangement = project.getArrangement(arrangementUid);
    return arrangement != nullptr ? arrangement->getTrack(trackUid) : nullptr;
}
} // namespace

LivePlaybackEngine::LivePlaybackEngine(Services servicesToUse)
    : WakingTimer(timerIntervalMs), services(std::move(servicesToUse))
{
}

LivePlaybackEngine::~LivePlaybackEngine()
{
    sleep();
}

void LivePlaybackEngine::setArrangement(Arrangement& mainArrangement)
{
    const auto master = mainArrangement.getMasterTrack();
    mainArrangementUid = mainArrangement.getUid();
    masterTrackUid = master != nullptr ? master->getUid() : noUid;
    arrangementObserver.emplace(*this, mainArrangement);

    for (const auto& track : mainArrangement.getNonMasterTracks())
        players.addTrack(track->getUid());

    motion.refresh();

    // The uids of what plays, or is about to, may name other things now.
    post({});
    // The empty request replaces one that still waits in the slot; the flag stops what the audio
    // thread has already taken.
    resetRequested = true;
}

void LivePlaybackEngine::onTrackAdded(Arrangement& arrangement, Uid trackUid)
{
    if (const auto track = arrangement.getTrack(trackUid); track != nullptr && !track->isMaster())
        players.addTrack(trackUid);
}

void LivePlaybackEngine::holdRequests(bool shouldHold)
{
    // What was asked while they were held is stale by now: a pad let go of meanwhile would start minutes late.
    if (!shouldHold)
    {
        // Declared before the guard, so it is destroyed after the lock is let go: whatever the old
        // request frees is not freed while the audio thread may be trying the lock.
        std::optional<PendingRequest> stale;
        const juce::SpinLock::ScopedLockType guard(slotLock);
        stale.swap(pending);
    }

    // Set only after the slot is emptied, so that no block in between can take the stale request.
    requestsHeld = shouldHold;
}

void LivePlaybackEngine::requestReschedule(bool force)
{
    if (force || !latch)
        resetRequested = true;
}

void LivePlaybackEngine::setLatch(bool isOn)
{
    latch = isOn;
    resetRequested = true;
}

void LivePlaybackEngine::setChordsOnly(bool isOn)
{
    chordsOnly = isOn;
    resetRequested = true;
}

//======================================================================================================================
void LivePlaybackEngine::playClip(Uid arrangementUid, Uid clipUid, bool asWritten)
{
    const auto arrangement = services.project.getArrangement(arrangementUid);
    const auto trackUid = arrangement != nullptr ? arrangement->getTrackUidOfClip(clipUid) : noUid;

    // A missing arrangement gives noUid as well, so `arrangement` is not null past this point.
    if (trackUid == noUid)
        return;

    const auto* content = arrangement->getNoteSequence(clipUid);
    juce::MidiMessageSequence notes;

    // A chord is previewed without its repeats and at the preview velocity, unless it is wanted as
    // written. Other note content, and chords as written, are rendered by the clip with their own
    // velocities.
    if (content != nullptr && content->isChord() && !asWritten)
        content->appendNotesToMidiSequence(
            notes, { .endLimit = std::nullopt, .skipRepeats = true, .velocity = getPreviewVelocity(arrangementUid) });
    else if (content != nullptr)
        arrangement->getClip(clipUid)->renderToMidiSequence(notes, Track::ownVelocities, 0.0, Clip::noLengthLimit);

    postPreview({ .arrangementUid = arrangementUid,
                  .trackUid = trackUid,
                  .clipUid = clipUid,
                  .loopLength = content != nullptr ? content->getMaxTransformResolution() : noLoop,
                  .asWritten = asWritten },
                std::move(notes));
}

void LivePlaybackEngine::playTrack(Uid arrangementUid, Uid trackUid)
{
    if (const auto track = findTrack(services.project, arrangementUid, trackUid))
    {
        juce::MidiMessageSequence notes;
        track->renderToMidiSequence(notes, getPreviewVelocity(arrangementUid));
        postPreview({ .arrangementUid = arrangementUid, .trackUid = trackUid }, std::move(notes));
    }
}

void LivePlaybackEngine::stopPreview(Uid arrangementUid, Uid clipUid)
{
    // A request without notes asks for a stop. It goes through the same slot, so it also replaces
    // a preview that has not been taken yet.
    post({ .arrangementUid = arrangementUid, .clipUid = clipUid });
}

float LivePlaybackEngine::getPreviewVelocity(Uid arrangementUid) const
{
    return arrangementUid == mainArrangementUid ? Track::ownVelocities : services.project.getDefaultVelocity();
}

void LivePlaybackEngine::postPreview(PendingRequest request, juce::MidiMessageSequence notes)
{
    // Has to be read before the next line moves the notes away.
    request.sustained = Bind::hasNoNoteOff(notes);
    request.sequence = previews.share(std::move(notes));
    post(std::move(request));
}

void LivePlaybackEngine::post(PendingRequest request)
{
    {
        // There is one slot, so a newer request overwrites one that no block has taken. The lock
        // ends before wake(), as the audio thread only tries it and goes without the request if it
        // is held.
        const juce::SpinLock::ScopedLockType guard(slotLock);
        pending = std::move(request);
    }

    wake();
}

//======================================================================================================================
float LivePlaybackEngine::getPlaybackProgress() const
{
    return players.getProgressThrough(shownState);
}

void LivePlaybackEngine::timerCallback()
{
    previews.releaseUnused();
    const auto previous = std::exchange(shownState, states.read());

    // Comes before the comparison, because it may clear the state, which is then announced as
    // nothing playing.
    if (shownState.isTrackPreview)
        followTrackPreview();

    if (!isSameItem(previous, shownState))
        notifyObservers(&Observer::livePlaybackChanged, shownState.arrangementUid, shownState.trackUid,
                        announcedClipOf(shownState), shownState.state);

    // With nothing playing and nothing left to free, the timer sleeps until a request or the audio thread wakes it.
    sleepUnless([this] { return shownState != PlaybackState {} || !previews.isEmpty() || states.hasUnread(); });
}

void LivePlaybackEngine::followTrackPreview()
{
    const auto track = findTrack(services.project, shownState.arrangementUid, shownState.trackUid);

    if (track == nullptr)
        return;

    // Progress is a fraction of the whole track: at 0.25 of a track that ends at 16, the clip at 4
    // is shown. A track that ends at 0 has no such place, so the state is cleared.
    if (const auto end = track->getEndTime(); end > 0.0)
        shownState.clipUid = track->getClipUidAt(getPlaybackProgress() * end);
    else
        shownState = {};
}
} // namespace Orvanta::Playback
