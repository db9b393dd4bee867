/*
 * Turns a press on the handle into a drag of a lane's whole content. Each drag event collects the
 * clips anew from the lane's track and hands them, with one leading clip and a ready-made picture,
 * to DraggedItemInfo. The cursor is hidden from the press until the release, which gives the hand
 * back.
 */
#include "ui/layout/main/maintrack/DragTrackButton.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "ui/utility/timeline/DraggedItemInfo.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int iconSize = 44;
constexpr int dragImageSize = 88;
constexpr float dragImageScale = 2.0f;
constexpr int autoRepeatMs = 33;

juce::Image handlePicture()
{
    return juce::ImageCache::getFromMemory(Resources::Artwork::midi_drag_icon_png,
                                           Resources::Artwork::midi_drag_icon_pngSize);
}

// The picture has 88 pixels a side at a scale of 2, so it appears 44 units wide, as large as the
// handle, and stays sharp on dense displays.
juce::ScaledImage makeDragImage()
{
    juce::Image image(juce::Image::ARGB, dragImageSize, dragImageSize, true);
    juce::Graphics g(image);
    g.drawImage(handlePicture(), image.getBounds().toFloat(), juce::RectanglePlacement::centred);
    return { image, dragImageScale };
}
} // namespace

DragTrackButton::DragTrackButton(Base::TrackComponent* laneToDrag)
    : IconToggle(IconImages {
        .height = iconSize, .width = iconSize, .activeImage = handlePicture(), .normalImage = handlePicture() }),
      lane(laneToDrag),
      dragImage(makeDragImage())
{
}

void DragTrackButton::mouseDown(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::NoCursor);
}

DragTrackButton::DraggedClips DragTrackButton::collectClips() const
{
    DraggedClips dragged;
    const auto* shown = lane.getComponent();

    // The lane is held by a SafePointer, which turns null once the component is deleted.
    if (shown == nullptr)
        return dragged;

    const auto track = shown->getTrack();

    if (track == nullptr)
        return dragged;

    // The whole track, whose clips out of view have no cells.
    for (const auto& placed : track->getPlacedClips())
    {
        auto clip = track->getArrangement().getClip(placed.clipUid);

        if (clip == nullptr)
            continue;

        // The first clip found leads the drag and is also a member of the set.
        if (dragged.anchor == nullptr)
            dragged.anchor = clip;

        dragged.clips.insert(std::move(clip));
    }

    return dragged;
}

void DragTrackButton::mouseDrag(const juce::MouseEvent&)
{
    const auto dragged = collectClips();

    if (dragged.anchor == nullptr)
        return;

    // Repeats the drag event every 33 ms while the mouse rests, so this method runs again without
    // movement.
    beginDragAutoRepeat(autoRepeatMs);
    Utility::DraggedItemInfo::startClipDrag(dragged.anchor, dragged.clips, *this, juce::Point<int>(), dragImage, true);
}

void DragTrackButton::mouseUp(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}
} // namespace Orvanta::UI::Components
