#include "ui/base/tracks/LassoCombiner.h"

#include "ui/utility/selectable/SelectionRanges.h"

#include <unordered_set>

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

    narrowMet.clear();
    lassoKeys = keys;
    active = true;
}

void LassoCombiner::end()
{
    selectedAtStart.clear();
    narrowMet.clear();
    lassoKeys = {};
    active = false;
}

void LassoCombiner::finish(juce::LassoComponent<Cell*>& lasso, CellSet& cells, juce::ChangeListener& listener,
                           Utility::ClipSelection* selection, FoundCells& found)
{
    lasso.endLasso();
    cells.dispatchPendingMessages();

    if (selection != nullptr)
        selection->finishSelectionGesture();

    end();
    setQuietly(cells, listener, {});
    found.clear();
}

bool LassoCombiner::meetNarrowClips(std::set<ClipPtr> clips)
{
    if (clips == narrowMet)
        return false;

    narrowMet = std::move(clips);
    return true;
}

std::set<LassoCombiner::ClipPtr> LassoCombiner::combine(std::set<ClipPtr> lassoed) const
{
    const auto adds = lassoKeys.isShiftDown();
    const auto toggles = !adds && (lassoKeys.isCommandDown() || lassoKeys.isAltDown());

    // A narrow clip met by an earlier step may have been deleted since.
    for (const auto& clip : narrowMet)
        if (Utility::SelectionRanges::canEndRange(*clip))
            lassoed.insert(clip);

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

    const std::unordered_set<Cell*> inSet(cells.begin(), cells.end());
    std::erase_if(found,
                  [&inSet](const auto& entry) { return entry.second == nullptr || !inSet.contains(entry.first); });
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
