/*
 * Finds the chord cells under the rubber band by going from a tool's children to a strip's lane
 * and from there to its cells. Rectangles are converted to the page's coordinates before they are
 * compared with the area.
 */
#include "ui/layout/create/rows/RowLasso.h"

namespace Orvanta::UI::Layout::CreateRows::Lasso
{
Base::TrackComponent* findLane(juce::Component& strip)
{
    for (auto* child : strip.getChildren())
        if (auto* viewport = dynamic_cast<juce::Viewport*>(child))
            if (auto* lane = dynamic_cast<Base::TrackComponent*>(viewport->getViewedComponent()))
                return lane;

    return nullptr;
}

void addCellsInArea(juce::Component& page, Base::TrackComponent& lane, juce::Rectangle<int> area, Cells& cells)
{
    for (int index = 0; index < lane.getNumClipComponents(); ++index)
    {
        auto* cell = lane.getClipComponent(index);

        if (cell == nullptr)
            continue;

        // Converting from the lane, which the viewport moves as it scrolls, brings the scroll
        // position into the result.
        const auto onPage = page.getLocalArea(&lane, cell->getBounds());

        if (onPage.intersects(area))
            cells.addIfNotAlreadyThere(cell);
    }
}

bool addCellsOfFirstStrip(juce::Component& page, juce::Component& tool, juce::Rectangle<int> area, Cells& cells,
                          const LaneFilter& filter)
{
    for (auto* child : tool.getChildren())
    {
        if (!child->isVisible() || !page.getLocalArea(&tool, child->getBounds()).intersects(area))
            continue;

        auto* lane = findLane(*child);

        if (lane == nullptr || lane->getNumClipComponents() == 0 || (filter && !filter(*lane)))
            continue;

        addCellsInArea(page, *lane, area, cells);
        // The first lane that qualifies ends the search even if the area touches none of its
        // cells, so true does not promise a new cell.
        return true;
    }

    return false;
}
} // namespace Orvanta::UI::Layout::CreateRows::Lasso
