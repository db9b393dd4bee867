#pragma once

#include "ui/utility/timeline/DraggedItemInfo.h"
#include "ui/utility/timeline/ITimeline.h"

namespace Orvanta::UI::Utility
{
/** A view that takes dragged clips. It decodes the description, finds the clips again through the project, snaps the
    drop to the grid and calls the hooks, which do nothing by default. Drags of whole lanes never reach the hooks.
    Message thread only. */
class ClipDropTarget : public ITimelineItem, public juce::DragAndDropTarget
{
public:
    using ClipPtr = std::shared_ptr<Core::Sequencer::Clip>;
    using SourceDetails = juce::DragAndDropTarget::SourceDetails;

    explicit ClipDropTarget(ITimeline* timelineToUse) : ITimelineItem(timelineToUse) {}

    virtual bool isInterestedInClip(const ClipPtr& /*clip*/) { return false; }

    /** imagePosition is where the drag image's left edge is; snappedPosition has it on the grid, which is where the
        earliest dragged clip would start. The pointer itself is at getDragPointerPosition. */
    virtual void clipDragMove(const ClipPtr& /*firstClip*/, const std::vector<ClipPtr>& /*clips*/,
                              juce::Point<int> /*imagePosition*/, juce::Point<float> /*snappedPosition*/)
    {
    }

    virtual void clipDropped(const ClipPtr& /*firstClip*/, juce::Point<int> /*localPosition*/,
                             juce::Point<float> /*snappedPosition*/)
    {
    }

    virtual void clipDragEnter(const ClipPtr& /*firstClip*/, juce::Point<int> /*localPosition*/,
                               juce::Point<float> /*snappedPosition*/)
    {
    }

    virtual void clipDragExit(const ClipPtr& /*firstClip*/, juce::Point<int> /*localPosition*/,
                              juce::Point<float> /*snappedPosition*/)
    {
    }

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

protected:
    /** The clips of every entry that still exists, in entry order; none for a track drag. */
    std::vector<ClipPtr> resolveDraggedClips(const DraggedItemInfo& info) const;

    ClipPtr resolve(const DraggedClipRef& ref) const;

    /** Where the pointer was, on the target, at the last drag move: the image may have been grabbed anywhere. */
    juce::Point<int> getDragPointerPosition() const { return dragPointerPosition; }

private:
    /** The first clip of a clip drag, when it still exists. */
    ClipPtr resolveFirst(const DraggedItemInfo& info, bool needsNonZeroIds) const;

    juce::Point<float> snappedPositionOf(const SourceDetails& details, const DraggedItemInfo& info) const;

    juce::Point<int> dragPointerPosition;
};

/** A view that takes dragged tracks: the arranger's headers implement all of it. Message thread only. */
class TrackDropTarget : public juce::DragAndDropTarget
{
public:
    using TrackPtr = std::shared_ptr<Core::Sequencer::Track>;
    using SourceDetails = juce::DragAndDropTarget::SourceDetails;

    virtual bool isInterestedInTrack(const TrackPtr& track) = 0;
    virtual void trackDragMove(const TrackPtr& track, juce::Point<int> localPosition) = 0;
    virtual void trackDropped(const TrackPtr& track, juce::Point<int> localPosition) = 0;
    virtual void trackDragEnter(const TrackPtr& track, juce::Point<int> localPosition) = 0;
    virtual void trackDragExit(const TrackPtr& track, juce::Point<int> localPosition) = 0;
    virtual std::shared_ptr<Core::Sequencer::Arrangement> findArrangement(Core::Sequencer::Uid arrangementId) = 0;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

private:
    TrackPtr resolve(const DraggedTrackRef& ref);
    TrackPtr resolveFirst(const SourceDetails& details);
};
} // namespace Orvanta::UI::Utility
