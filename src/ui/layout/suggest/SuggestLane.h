#pragma once

#include "ui/base/tracks/LassoCombiner.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/HoveredItem.h"
#include "ui/utility/timeline/ITimeline.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Layout
{
/** What the Discover bubbles and the Variations grid have in common: a lane of one suggestion track whose cells lie in
    fixed spots rather than along time, and a lasso over the lane's empty space that selects the cells it touches in
    the owning page's selection. The lane is made by the deriving class. Message thread only. */
class SuggestLane : public juce::Component,
                    public Utility::ITimeline,
                    public juce::LassoSource<Components::ClipComponent*>,
                    private juce::ChangeListener
{
public:
    using Cell = Components::ClipComponent;
    using Selection = Utility::ClipSelection;
    using Hover = Base::TrackComponent::Hover;

    static constexpr int barWidth = 80;

    ~SuggestLane() override;

    Base::TrackComponent& getLane() const { return *lane; }
    std::shared_ptr<Core::Sequencer::Track> getTrack() const { return lane->getTrack(); }
    bool isLassoing() const { return lasso.isVisible(); }

    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<Cell*>& getLassoSelection() override { return lassoSelection; }

    double getContentLengthTicks() const override { return lane->getTimeRange(); }
    void timelineChanged(bool relayout) override { lane->updateTimelinePosition(relayout); }

protected:
    using LaneFactory = std::function<std::unique_ptr<Base::TrackComponent>(SuggestLane& timeline)>;

    /** The factory makes the lane on this timeline; the lane's cells are then built and placed. */
    SuggestLane(Plugin::PluginAudioProcessor& processor, Selection* selection, const LaneFactory& makeLane,
                int cellSizeMode);

private:
    bool isLaneEvent(const juce::MouseEvent& event) const;
    void endLasso();
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    Selection* const selection;
    std::unique_ptr<Base::TrackComponent> lane;
    juce::LassoComponent<Cell*> lasso;
    juce::SelectedItemSet<Cell*> lassoSelection;
    Base::LassoCombiner::FoundCells lassoedCells;
    Base::LassoCombiner lassoCombiner;
    bool lassoActive = false;
};
} // namespace Orvanta::UI::Layout
