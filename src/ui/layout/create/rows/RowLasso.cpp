#include "ui/layout/create/rows/RowLasso.h"

#include <set>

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
        return true;
    }

    return false;
}

void selectClipsOf(const juce::SelectedItemSet<Components::ClipComponent*>& cells, Utility::ClipSelection& selection)
{
    std::set<std::shared_ptr<Core::Sequencer::Clip>> wanted;

    for (auto* cell : cells)
        if (auto clip = cell->getClip())
            wanted.insert(std::move(clip));

    const auto selected = selection.getItems();

    for (const auto& clip : selected)
        if (!wanted.contains(clip))
            selection.removeItem(clip, Utility::SelectionGesture::continues);

    for (const auto& clip : wanted)
        if (!selection.contains(clip))
            selection.addItem(clip, Utility::SelectionGesture::continues);

    selection.finishSelectionGesture();
}
} // namespace Orvanta::UI::Layout::CreateRows::Lasso
