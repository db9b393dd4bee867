#pragma once

#include "ui/base/TimerWhileShowing.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/utility/selectable/SyncedHoverable.h"
#include "ui/utility/selectable/SyncedSelectable.h"

namespace Orvanta::UI::Layout
{
/** One lane of the arranger: the lane of clip cells, painted as the arranger paints it. The clip under the mouse or a
    clip that is selected makes its track the hovered or selected one, and MIDI being recorded into the track shows in
    the lane while it comes in. Holds only a weak handle to its track. Message thread only. */
class TrackContent final : public Base::TrackComponent,
                           public Utility::SyncedSelectable<std::shared_ptr<Core::Sequencer::Track>>,
                           public Utility::SyncedHoverable<std::shared_ptr<Core::Sequencer::Track>>,
                           public Utility::ClipSelection::Observer,
                           public Utility::HoveredItem<std::shared_ptr<Core::Sequencer::Clip>>::Observer,
                           private juce::Timer
{
public:
    using juce::Timer::isTimerRunning;

    using TrackPtr = std::shared_ptr<Track>;
    using ClipHover = Utility::HoveredItem<ClipPtr>;

    static constexpr int masterLaneHeight = 68;
    static constexpr int laneHeight = 55;

    TrackContent(Plugin::PluginAudioProcessor& processor, const TrackPtr& track, Utility::ITimeline* timeline,
                 Utility::SelectedItem<TrackPtr>* trackSelection, Utility::HoveredItem<TrackPtr>* trackHover,
                 Utility::ClipSelection* clipSelection, ClipHover* clipHover);
    ~TrackContent() override;

    bool isMasterLane() const;
    bool isRecordTarget() const;

    /** A recorded note as the preview draws it, in ticks; a held note ends at the play position. */
    struct PreviewNote
    {
        int key = 0;
        double start = 0.0;
        double end = 0.0;
    };

    const std::vector<PreviewNote>& getPreviewNotes() const { return previewNotes; }

    void mouseMove(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;

    void onSelectedItemsChanged(const ClipPtr& clip, bool selected) override;
    void selectionGestureFinished() override;
    void hoveredItemChanged(const ClipPtr& clip) override;
    void hoveredItemChanged(const TrackPtr& hoveredTrack) override;

private:
    void timerCallback() override;
    void readPreview();
    void paintRecordingPreview(juce::Graphics& g);

    std::weak_ptr<Track> track;
    Utility::ClipSelection* const clips;
    std::optional<Core::Sequencer::ScopedObserver<TrackContent, Utility::ClipSelection>> clipSelectionRegistration;
    std::optional<Core::Sequencer::ScopedObserver<TrackContent, ClipHover>> clipHoverRegistration;

    /** A clip of this track joined the selection in the gesture that goes on: the track is selected as it ends. */
    bool clipJoined = false;

    // What the recording preview draws, read from the take by the timer so that a paint copies nothing.
    std::vector<PreviewNote> previewNotes;
    int previewLowest = 0;
    int previewHighest = 0;

    std::optional<Base::TimerWhileShowing> timerWhileShowing;
};
} // namespace Orvanta::UI::Layout
