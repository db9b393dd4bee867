#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <optional>

namespace Orvanta::Playback
{
class LivePlaybackEngine;
}

namespace Orvanta::UI::Components
{
/** The preview of a clip that a press started, which the release ends, or the view's going when that comes first: by
    then the clip may be gone, or the view may show another. Message thread only. */
class HeldPreview final
{
public:
    using Uid = Core::Sequencer::Uid;

    /** The engine must outlive it. */
    explicit HeldPreview(Playback::LivePlaybackEngine& engine);

    /** Ends the preview, when one is held. */
    ~HeldPreview();

    HeldPreview(const HeldPreview&) = delete;
    HeldPreview& operator=(const HeldPreview&) = delete;

    /** Plays the clip and holds it until stop(). */
    void start(Uid arrangementUid, Uid clipUid);

    /** Does nothing when none is held. */
    void stop();

    /** Whether the clip is the one held. */
    bool isOf(Uid arrangementUid, Uid clipUid) const;

private:
    struct Sounding
    {
        Uid arrangementUid;
        Uid clipUid;

        bool operator==(const Sounding&) const = default;
    };

    Playback::LivePlaybackEngine& engine;
    std::optional<Sounding> sounding;
};
} // namespace Orvanta::UI::Components
