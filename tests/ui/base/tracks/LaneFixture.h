#pragma once

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/base/tracks/TrackViewComponent.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Base
{
/** A strip of one track of a prepared processor, shown in a window at 80 pixels to the bar. */
struct LaneFixture : testing::Test
{
    using Uid = Core::Sequencer::Uid;
    using Track = Core::Sequencer::Track;
    using Clip = Core::Sequencer::Clip;

    static constexpr int width = 800;

    void show(Track& track, float trailingBars = 0.0f)
    {
        window.reset();
        view =
            std::make_unique<TrackViewComponent>(*processor, track.shared_from_this(), &selection, trailingBars, false);
        view->setSize(width, TrackComponent::laneHeight);

        // The test display has no pointer of its own, so the viewport would take every event for an exit and fade
        // its scrollbars, which the animator cannot do without a screen.
        view->setShowScrollbarsOnHover(false);
        window = std::make_unique<Testing::TestWindow>(*view);
    }

    TrackComponent& lane() const { return view->getLane(); }
    std::shared_ptr<Clip> clip(Uid uid) const { return processor.arrangement().getClip(uid); }
    Components::ClipComponent* cellOf(Uid uid) const { return lane().findCellForClip(clip(uid)); }

    /** Where a tick lies on the lane, halfway up. */
    juce::Point<int> at(double ticks) const
    {
        return { view->ticksToPixelsRounded(ticks), TrackComponent::laneHeight / 2 };
    }

    Testing::TestProcessor processor;
    Utility::ClipSelection& selection = processor->getClipSelection();
    std::unique_ptr<TrackViewComponent> view;
    std::unique_ptr<Testing::TestWindow> window;
};
} // namespace Orvanta::UI::Base
