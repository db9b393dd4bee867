/*
 * Lets the user lasso cells from the bare parts of a single track lane and passes the result to
 * the page's selection. A press on the lane arms the lasso and drags stretch it; release, a new
 * press, a lost press or destruction ends it through endLasso. While it stretches, JUCE asks
 * findLassoItemsInArea for the touched cells and keeps them in lassoSelection, whose change
 * message makes the combiner update the page's selection.
 */
#include "ui/layout/suggest/SuggestLane.h"

namespace Orvanta::UI::Layout
{
// The factory runs before the lasso members are constructed, so it may keep the reference it gets
// but must not start a lasso through it.
SuggestLane::SuggestLane(Plugin::PluginAudioProcessor& processorToUse, Selection* selectionToUse,
                         const LaneFactory& makeLane, int cellSizeMode)
    : ITimeline(processorToUse, barWidth, 0.0f, true), selection(selectionToUse), lane(makeLane(*this))
{
    lane->setCellSizeMode(cellSizeMode);
    lane->updateClipComponents(false);
    addAndMakeVisible(*lane);
    // Listening to nested children also brings in presses on the cells, which isLaneEvent then
    // sorts out.
    lane->addMouseListener(this, true);
    addChildComponent(lasso);
    lassoSelection.addChangeListener(this);
}

SuggestLane::~SuggestLane()
{
    // Deleted mid-lasso, as a new suggestion track or the page's unload does: the lasso's gesture ends with it.
    endLasso();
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
    // Comes before the lane test, so that a press on a cell also ends a lasso left over from
    // before.
    endLasso();

    if (!isLaneEvent(event))
        return;

    // The lasso's set holds the cells in its area alone: the selected clips that it combines with are kept apart.
    lassoCombiner.begin(selection, event.mods, lassoSelection, *this, lassoedCells);
    lasso.beginLasso(event.getEventRelativeTo(this), this);
    lassoActive = true;
    lassoCombiner.endWhenPressIsLost(event, *this, [this] { endLasso(); });
}

void SuggestLane::mouseDrag(const juce::MouseEvent& event)
{
    if (!lassoActive || !isLaneEvent(event) || !event.mouseWasDraggedSinceMouseDown())
        return;

    lassoCombiner.beginStep(event.mods, lassoSelection);
    lasso.dragLasso(event.getEventRelativeTo(this));
}

void SuggestLane::mouseUp(const juce::MouseEvent& event)
{
    if (isLaneEvent(event))
        endLasso();
}

void SuggestLane::endLasso()
{
    // The selection stays as the lasso left it.
    if (lassoActive)
        lassoCombiner.finish(lasso, lassoSelection, *this, selection, lassoedCells);

    lasso.setVisible(false);
    lassoActive = false;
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

        // Cells are children of the lane, while the area is in this component's coordinates.
        const auto bounds = getLocalArea(cell, cell->getLocalBounds());

        if (!bounds.isEmpty() && bounds.intersects(area))
        {
            results.add(cell);
            lassoedCells[cell] = cell;
        }
    }
}

void SuggestLane::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (selection != nullptr)
        lassoCombiner.follow(*selection, lassoSelection, lassoedCells);
}
} // namespace Orvanta::UI::Layout
