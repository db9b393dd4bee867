#pragma once

#include "ui/layout/suggest/SuggestLane.h"

namespace Orvanta::UI::Layout
{
/** The lane of the Discover suggestions: the first sixteen chords as bubbles in the spots that the key bindings also
    number them by, the first ones biggest; later chords are hidden. */
class SuggestBubblesTrackComponent final : public Base::TrackComponent
{
public:
    using Base::TrackComponent::TrackComponent;

    static constexpr int margin = 50;

    void updateTimelinePosition(bool relayout) override;
};

/** The Discover suggestions of one track as bubbles, with a lasso over the space between them. Message thread only. */
class SuggestBubblesComponent final : public SuggestLane
{
public:
    SuggestBubblesComponent(Plugin::PluginAudioProcessor& processor,
                            const std::shared_ptr<Core::Sequencer::Track>& track, Selection* selection, Hover* hover);
};
} // namespace Orvanta::UI::Layout
