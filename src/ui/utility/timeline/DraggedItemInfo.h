#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class Arrangement;
class Clip;
class Track;
} // namespace Orvanta::Core::Sequencer

namespace Orvanta::UI::Utility
{
/** One dragged clip, by the uids that find it again. The track is carried for readers; lookups use only the
    arrangement and the clip. */
struct DraggedClipRef
{
    Core::Sequencer::Uid arrangementId = 0;
    Core::Sequencer::Uid trackId = 0;
    Core::Sequencer::Uid clipId = 0;

    bool operator==(const DraggedClipRef&) const = default;
};

/** What a clip drag carries from its source to a drop target: uids only, so that a clip deleted meanwhile drops out.
    Message thread only. */
struct DraggedItemInfo
{
    using ClipPtr = std::shared_ptr<Core::Sequencer::Clip>;

    DraggedItemInfo() = default;

    /** The clip under the mouse first, then every other selected clip. No clip under the mouse gives no entries. */
    DraggedItemInfo(const ClipPtr& clipUnderMouse, const std::set<ClipPtr>& selectedClips, float mouseOffset,
                    bool trackDrag);

    juce::var toVar() const;
    static bool isDraggedItemInfo(const juce::var& description);

    /** The empty info for anything malformed. */
    static DraggedItemInfo fromVar(const juce::var& description);

    /** Starts the drag on the container above the source; without one nothing happens. The targets hear where the
        image's left edge lies from the mouse, unless `mouseOffset` names another place: that of the left edge of the
        whole selection, when the image shows only the part of it in view. */
    static void startClipDrag(const ClipPtr& clipUnderMouse, const std::set<ClipPtr>& selectedClips,
                              juce::Component& source, std::optional<juce::Point<int>> imageOffset,
                              const juce::ScaledImage& dragImage, bool trackDrag,
                              std::optional<float> mouseOffset = {});

    /** Horizontal offset of the drag image's left edge from the mouse, usually negative. */
    float mouseOffsetX = 0.0f;

    /** A whole lane or the captured MIDI is dragged. Clip targets ignore such drags. */
    bool isTrackDrag = false;

    std::vector<DraggedClipRef> entries;
};

struct DraggedTrackRef
{
    Core::Sequencer::Uid arrangementId = 0;
    Core::Sequencer::Uid trackId = 0;

    bool operator==(const DraggedTrackRef&) const = default;
};

/** What a track-header drag carries. Message thread only. */
struct DraggedTrackInfo
{
    using TrackPtr = std::shared_ptr<Core::Sequencer::Track>;

    juce::var toVar() const;
    static bool isDraggedTrackInfo(const juce::var& description);
    static DraggedTrackInfo fromVar(const juce::var& description);

    /** Does nothing for a master track. The dragged track comes first; master tracks of the selection are left out. */
    static void startTrackDrag(const TrackPtr& track, const std::vector<TrackPtr>& selectedTracks,
                               juce::Component* source, std::optional<juce::Point<int>> imageOffset,
                               const juce::ScaledImage& dragImage);

    float mouseOffsetY = 0.0f;
    std::vector<DraggedTrackRef> entries;
};
} // namespace Orvanta::UI::Utility
