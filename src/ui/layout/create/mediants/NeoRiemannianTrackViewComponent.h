#pragma once

#include "ui/components/scrolling/ViewportWithScrollbar.h"
#include "ui/layout/create/mediants/RiemannianTrackComponent.h"
#include "ui/utility/timeline/ITimeline.h"

namespace Orvanta::UI::Components
{
/** One row of the neo-Riemannian tool: the cells of a Create page row, 80 px to the chord, in a viewport that scrolls
    sideways. An empty row takes a chord dropped on its first cell and grows from it. Message thread only. */
class NeoRiemannianTrackViewComponent final : public juce::Component, public Utility::ITimeline
{
public:
    using Track = Core::Sequencer::Track;

    static constexpr int barWidth = 80;

    NeoRiemannianTrackViewComponent(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track,
                                    Utility::ClipSelection* selection);
    ~NeoRiemannianTrackViewComponent() override;

    /** Called after every drop that the row takes; its owner refreshes what it shows of the row. */
    std::function<void()> onChordDropped;

    RiemannianTrackComponent& getLane() { return lane; }
    ViewportWithScrollbar& getViewport() { return viewport; }

    double getContentLengthTicks() const override;
    void timelineChanged(bool relayout) override;
    void timelineLayoutChanged() override;

    void resized() override;

private:
    Utility::HoveredItem<std::shared_ptr<Core::Sequencer::Clip>> hover;
    RiemannianTrackComponent lane;
    ViewportWithScrollbar viewport { false, false };

    JUCE_DECLARE_NON_COPYABLE(NeoRiemannianTrackViewComponent)
};
} // namespace Orvanta::UI::Components
