#pragma once

#include "ui/base/tracks/TrackComponent.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/HoveredItem.h"
#include "ui/utility/timeline/ITimeline.h"

namespace Orvanta::UI::Components
{
/** The lane of the Explore chords: the cells of the master track on a constellation of two circles, five on the inner
    and eleven on the outer, instead of on a time line. Everything but the placing and the painting is the lane's.
    Message thread only. */
class ExploreTrackComponent final : public Base::TrackComponent
{
public:
    static constexpr int numPositions = 16;
    static constexpr int innerPositions = 5;
    static constexpr float innerRadius = 75.0f;
    static constexpr float outerRadius = 160.0f;
    static constexpr int cellSize = 72;

    using Base::TrackComponent::TrackComponent;

    /** The centre of a position of the constellation, from the centre of the lane; none past the last. */
    static std::optional<juce::Point<int>> getOffsetOfPosition(int position);

    void layoutCells();

    void updateTimelinePosition(bool relayout) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
};

/** The Explore tool's strip: the timeline of its lane, and the lane over the Explore arrangement's master track.
    Message thread only. */
class ExploreTrackViewComponent final : public juce::Component, public Utility::ITimeline
{
public:
    ExploreTrackViewComponent(Plugin::PluginAudioProcessor& processor,
                              const std::shared_ptr<Core::Sequencer::Track>& track, Utility::ClipSelection* selection);

    ExploreTrackComponent& getLane() { return lane; }

    double getContentLengthTicks() const override;
    void timelineChanged(bool relayout) override;
    void timelineLayoutChanged() override;
    void resized() override;

private:
    Utility::HoveredItem<std::shared_ptr<Core::Sequencer::Clip>> hover;
    ExploreTrackComponent lane;
};
} // namespace Orvanta::UI::Components
