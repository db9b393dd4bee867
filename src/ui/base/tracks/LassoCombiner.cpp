#include "ui/base/tracks/LassoCombiner.h"

#include "ui/utility/selectable/SelectionRanges.h"

namespace Orvanta::UI::Base
{
void LassoCombiner::begin(const Utility::ClipSelection* selection, juce::ModifierKeys keys, CellSet& cells,
                          juce::ChangeListener& listener)
{
    setQuietly(cells, listener, {});
    selectedAtStart.clear();

    if (selection != nullptr)
        for (const auto& clip : selection->getItems())
            selectedAtStart.push_back(clip);

    lassoKeys = keys;
    active = true;
}

void LassoCombiner::end()
{
    selectedAtStart.clear();
    lassoKeys = {};
    active = false;
}

std::set<LassoCombiner::ClipPtr> LassoCombiner::combine(std::set<ClipPtr> lassoed) const
{
    const auto adds = lassoKeys.isShiftDown();
    const auto toggles = !adds && (lassoKeys.isCommandDown() || lassoKeys.isAltDown());

    if (!active || !(adds || toggles))
        return lassoed;

    auto wanted = lassoed;

    for (const auto& before : selectedAtStart)
    {
        auto clip = before.lock();

        // The undo history keeps a deleted clip alive: one taken off its track since the press stays out.
        if (clip == nullptr || !Utility::SelectionRanges::canEndRange(*clip))
            continue;

        if (adds || !lassoed.contains(clip))
            wanted.insert(std::move(clip));
        else
            wanted.erase(clip);
    }

    return wanted;
}

std::set<LassoCombiner::ClipPtr> LassoCombiner::clipsOfLiveCells(const CellSet& cells, FoundCells& found)
{
    // Cells go with their clips, and a change of the set is handled later than it is made.
    std::set<ClipPtr> clips;

    for (auto* cell : cells)
        if (const auto entry = found.find(cell); entry != found.end() && entry->second != nullptr)
            if (auto clip = entry->second->getClip())
                clips.insert(std::move(clip));

    std::erase_if(found,
                  [&cells](const auto& entry) { return entry.second == nullptr || !cells.isSelected(entry.first); });
    return clips;
}

void LassoCombiner::setQuietly(CellSet& cells, juce::ChangeListener& listener, const std::vector<Cell*>& wanted)
{
    cells.removeChangeListener(&listener);
    cells.deselectAll();

    for (auto* cell : wanted)
        cells.addToSelection(cell);

    cells.dispatchPendingMessages();
    cells.addChangeListener(&listener);
}

juce::Rectangle<int> LassoCombiner::keptInContent(juce::Rectangle<int> area, int scrolledBy)
{
    if (scrolledBy > 0)
        return area.withX(area.getX() - scrolledBy).withWidth(area.getWidth() + scrolledBy);

    if (scrolledBy < 0)
        return area.withWidth(area.getWidth() - scrolledBy);

    return area;
}
} // namespace Orvanta::UI::Base
