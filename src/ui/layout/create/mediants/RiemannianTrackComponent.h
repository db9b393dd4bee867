#pragma once

#include "ui/base/tracks/TrackComponent.h"

namespace Orvanta::UI::Components
{
/** The lane of one neo-Riemannian row. While the row is empty it shows a drop zone where its first cell would be, and
    a chord dropped there makes the row grow again from that chord: the chord, a gap and its five neighbours. Once the
    row has cells, drags over it show nothing, and only a drop on its first cell counts. Everything else, from the
    cells to their clicks and drags, is the ordinary lane's. Message thread only. */
class RiemannianTrackComponent final : public Base::TrackComponent
{
public:
    /** The width of the zone that takes drops: the first cell. */
    static constexpr float dropZoneWidth = 80.0f;

    RiemannianTrackComponent(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track,
                             Utility::ITimeline* timeline, Selection* selection, Hover* hover);

    /** Called after every drop that the zone takes, once the row has been rebuilt. */
    std::function<void()> onChordDropped;

    /** Where the drop zone is drawn while the row is empty, in lane pixels. */
    juce::Rectangle<int> getDropZoneBounds() const;

    bool isInterestedInClip(const ClipPtr& clip) override;
    void clipDragEnter(const ClipPtr& firstClip, juce::Point<int> localPosition,
                       juce::Point<float> snappedPosition) override;
    void clipDragMove(const ClipPtr& firstClip, const std::vector<ClipPtr>& clips, juce::Point<int> imagePosition,
                      juce::Point<float> snappedPosition) override;
    void clipDragExit(const ClipPtr& firstClip, juce::Point<int> localPosition,
                      juce::Point<float> snappedPosition) override;
    void clipDropped(const ClipPtr& firstClip, juce::Point<int> localPosition,
                     juce::Point<float> snappedPosition) override;

    void paint(juce::Graphics&) override;

private:
    bool isEmpty() const { return getNumClipComponents() == 0; }

    /** The row of the Create page that this lane shows, or notFound. */
    int findRowIndex() const;
};
} // namespace Orvanta::UI::Components
