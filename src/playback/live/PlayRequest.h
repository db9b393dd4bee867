#pragma once

#include "playback/bindings/Snapshot.h"
#include "playback/transport/PlayableNotes.h"

// What live playing is asked to play, and what it reports back. Times are in ticks.

namespace Orvanta::Playback
{
inline constexpr double noLoop = -1.0;

enum class RequestKind
{
    none,

    /** The held keys, through the global motion. */
    liveChord,
    boundKey,

    /** A clip or a track that a view has asked for. */
    preview
};

/** The notes to play, and where in the document they come from. */
struct PendingRequest
{
    bool isSameItemAs(const PendingRequest& other) const
    {
        return arrangementUid == other.arrangementUid && trackUid == other.trackUid && clipUid == other.clipUid;
    }

    Bind::Uid arrangementUid = Bind::noUid;
    Bind::Uid trackUid = Bind::noUid;

    /** noUid for the whole track. */
    Bind::Uid clipUid = Bind::noUid;

    double loopLength = noLoop;

    /** As it lies on its track, not as a bare chord. Asking again then replaces it, where otherwise it would stop. */
    bool asWritten = false;

    /** Null asks for a stop. */
    PlayableNotes sequence {};

    /** No note ends, so it sounds until it is stopped. */
    bool sustained = false;
};

struct PlayRequest
{
    PendingRequest item {};
    RequestKind kind = RequestKind::none;

    /** Only a bound key's request has these two. */
    std::optional<std::size_t> triggerKey {};
    std::shared_ptr<const Bind::ChildTrackSlices> binding {};

    /** Scales every note's. */
    float velocity = 1.0f;

    /** Carries on from the position of what played before, whatever the perform mode. */
    bool continuePhase = false;
};

struct PlaybackState
{
    RequestKind state = RequestKind::none;
    Bind::Uid arrangementUid = Bind::noUid;
    Bind::Uid trackUid = Bind::noUid;

    /** During a track preview, the clip that it has reached. */
    Bind::Uid clipUid = Bind::noUid;

    bool isTrackPreview = false;
    bool sustained = false;

    /** These three describe the child tracks of a bound key. */
    Bind::ChildTrackSlices::Mode mode = Bind::ChildTrackSlices::Mode::none;
    double loopLength = noLoop;
    Bind::Uid progressTrackUid = Bind::noUid;

    /** Whether an item of a document plays: a track preview, or a clip of a track. Progress is shown only for one. */
    bool showsAnItem() const
    {
        return arrangementUid != Bind::noUid && trackUid != Bind::noUid && (isTrackPreview || clipUid != Bind::noUid);
    }

    bool operator==(const PlaybackState&) const = default;
};
} // namespace Orvanta::Playback
