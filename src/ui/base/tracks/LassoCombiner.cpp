#include "ui/base/tracks/LassoCombiner.h"

#include "ui/utility/SelectExactly.h"
#include "ui/utility/selectable/SelectionRanges.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Orvanta::UI::Base
{
void LassoCombiner::begin(const Utility::ClipSelection* selection, juce::ModifierKeys keys, CellSet& cells,
                          juce::ChangeListener& listener, FoundCells& found)
{
    setQuietly(cells, listener, {});
    found.clear();
    selectedAtStart.clear();

    if (selection != nullptr)
        for (const auto& clip : selection->getItems())
            selectedAtStart.push_back(clip);

    narrowMet.clear();
    lassoKeys = keys;
    active = true;
    stepped = false;
}

void LassoCombiner::beginStep(juce::ModifierKeys keys, CellSet& cells)
{
    lassoKeys = keys;

    // The set's own change, if the step makes one, comes with this message as one.
    if (active && !std::exchange(stepped, true))
        cells.sendChangeMessage();
}

void LassoCombiner::end()
{
    selectedAtStart.clear();
    narrowMet.clear();
    lassoKeys = {};
    active = false;
    stepped = false;
}

void LassoCombiner::finish(juce::LassoComponent<Cell*>& lasso, CellSet& cells, juce::ChangeListener& listener,
                           Utility::ClipSelection* selection, FoundCells& found)
{
    lasso.endLasso();
    cells.dispatchPendingMessages();

    // A click changed nothing: on a page where most presses begin a lasso, its news would set what follows the
    // selection walking it at every click.
    if (selection != nullptr && stepped)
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

std::set<LassoCombiner::ClipPtr> LassoCombiner::combine(std::set<ClipPtr> inArea) const
{
    const auto adds = lassoKeys.isShiftDown();
    const auto toggles = !adds && (lassoKeys.isCommandDown() || lassoKeys.isAltDown());

    if (!active || !(adds || toggles))
        return inArea;

    auto wanted = inArea;

    for (const auto& before : selectedAtStart)
    {
        auto clip = before.lock();

        // The undo history keeps a deleted clip alive: one taken off its track since the press stays out.
        if (clip == nullptr || !Utility::SelectionRanges::canEndRange(*clip))
            continue;

        if (adds || !inArea.contains(clip))
            wanted.insert(std::move(clip));
        else
            wanted.erase(clip);
    }

    return wanted;
}

void LassoCombiner::follow(Utility::ClipSelection& selection, const CellSet& cells, FoundCells& found) const
{
    Utility::selectExactly(selection, combine(lassoed(cells, found)), Utility::SelectionGesture::continues);
}

std::set<LassoCombiner::ClipPtr> LassoCombiner::lassoed(const CellSet& cells, FoundCells& found) const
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

    // A narrow clip met by an earlier step may have been deleted since.
    for (const auto& clip : narrowMet)
        if (Utility::SelectionRanges::canEndRange(*clip))
            clips.insert(clip);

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
} // namespace Orvanta::UI::Base
