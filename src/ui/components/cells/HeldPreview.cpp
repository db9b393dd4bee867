/*
 * Remembers which clip it told the engine to play by uids alone, so that stopping needs no living
 * clip.
 */
#include "ui/components/cells/HeldPreview.h"

#include "playback/live/LivePlaybackEngine.h"

#include <utility>

namespace Orvanta::UI::Components
{
HeldPreview::HeldPreview(Playback::LivePlaybackEngine& engineToUse) : engine(engineToUse) {}

HeldPreview::~HeldPreview()
{
    stop();
}

void HeldPreview::start(Uid arrangementUid, Uid clipUid)
{
    sounding = Sounding { arrangementUid, clipUid };
    engine.playClip(arrangementUid, clipUid, false);
}

void HeldPreview::stop()
{
    // The record is emptied before the engine is called, so a second stop, such as the
    // destructor's after a release, does nothing.
    if (const auto started = std::exchange(sounding, std::nullopt))
        engine.stopPreview(started->arrangementUid, started->clipUid);
}

bool HeldPreview::isOf(Uid arrangementUid, Uid clipUid) const
{
    return sounding == Sounding { arrangementUid, clipUid };
}
} // namespace Orvanta::UI::Components
