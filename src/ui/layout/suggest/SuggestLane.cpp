#include "ui/layout/suggest/SuggestLane.h"

#include "ui/utility/SelectExactly.h"

#include <set>

namespace Orvanta::UI::Layout
{
SuggestLane::SuggestLane(Plugin::PluginAudioProcessor& processorToUse, Selection* selectionToUse,
                         const LaneFactory& makeLane, int cellSizeMode)
    : ITimeline(processorToUse, barWidth, 0.0f, true), selection(selectionToUse), lane(makeLane(*this))
{
    lane->setCellSizeMode(cellSizeMode);
    lane->updateClipComponents(false);
    addAndMakeVisible(*lane);
    lane->addMouseListener(this, true);
    addChildComponent(lasso);
    lassoSelection.addChangeListener(this);
}

SuggestLane::~SuggestLane()
{
    lassoSelection.removeChangeListener(this);
    lane->removeMouseListener(this);
}

void SuggestLane::resized()
{
    lane->setBounds(getLocalBounds());
}

bool SuggestLane::isLaneEvent(const juce::MouseEvent& event) const
{
    return event.eventComponent == this || event.eventComponent == lane.get();
}

void SuggestLane::mouseDown(const juce::MouseEvent& event)
{
    endLasso();

    if (!isLaneEvent(event))
        return;

    lasso.beginLasso(event.getEventRelativeTo(this), this);
}

void SuggestLane::mouseDrag(const juce::MouseEvent& event)
{
    if (isLaneEvent(event) && event.mouseWasDraggedSinceMouseDown())
        lasso.dragLasso(event.getEventRelativeTo(this));
}

void SuggestLane::mouseUp(const juce::MouseEvent& event)
{
    if (isLaneEvent(event))
        endLasso();
}

void SuggestLane::endLasso()
{
    // Ending forgets the source and the set kept at the press; the selection itself stays as the lasso left it.
    lasso.endLasso();
    lasso.setVisible(false);
}

void SuggestLane::findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area)
{
    if (area.isEmpty())
        return;

    for (int index = 0; index < lane->getNumClipComponents(); ++index)
    {
        auto* cell = lane->getClipComponent(index);

        if (cell == nullptr || !cell->isVisible() || results.contains(cell))
            continue;

        const auto bounds = getLocalArea(cell, cell->getLocalBounds());

        if (!bounds.isEmpty() && bounds.intersects(area))
            results.add(cell);
    }
}

void SuggestLane::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (selection != nullptr)
        followLasso(*selection, *lane, lassoSelection);
}

void followLasso(Utility::ClipSelection& selection, const Base::TrackComponent& lane,
                 const juce::SelectedItemSet<Components::ClipComponent*>& lassoed)
{
    std::set<std::shared_ptr<Core::Sequencer::Clip>> clips;

    for (int index = 0; index < lane.getNumClipComponents(); ++index)
        if (auto* cell = lane.getClipComponent(index); cell != nullptr && lassoed.isSelected(cell))
            if (auto clip = cell->getClip())
                clips.insert(std::move(clip));

    Utility::selectExactly(selection, clips, Utility::SelectionGesture::finished);
}
} // namespace Orvanta::UI::Layout
