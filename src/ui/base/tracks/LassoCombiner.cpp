#include "ui/base/tracks/LassoCombiner.h"

#include "ui/utility/SelectExactly.h"
#include "ui/utility/selectable/SelectionRanges.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Orvanta::UI::Base
{
/** Tells the owner of a lasso that the component its press went to has been deleted or has left it. Later, from the
    message loop, since the owner's end of the lasso changes the selection, and whatever took the component away may
    be in the middle of making the selection's views afresh. */
class LassoCombiner::PressWatch final : private juce::ComponentListener, private juce::AsyncUpdater
{
public:
    PressWatch(juce::Component* pressedComponent, juce::Component& ownerToUse, std::function<void()> lostToCall)
        : pressed(pressedComponent),
          owner(&ownerToUse),
          lost(std::move(lostToCall)),
          watchesOwnership(pressed != nullptr && (pressed == owner || owner->isParentOf(pressed)))
    {
        if (pressed == nullptr)
            triggerAsyncUpdate();
        else
            pressed->addComponentListener(this);
    }

    ~PressWatch() override
    {
        cancelPendingUpdate();

        if (pressed != nullptr)
            pressed->removeComponentListener(this);
    }

private:
    void componentParentHierarchyChanged(juce::Component&) override
    {
        if (watchesOwnership && (owner == nullptr || (pressed != owner && !owner->isParentOf(pressed))))
            triggerAsyncUpdate();
    }

    void componentBeingDeleted(juce::Component& component) override
    {
        component.removeComponentListener(this);
        pressed = nullptr;
        triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override
    {
        // The owner's end of the lasso deletes this watch: what runs is a copy.
        const auto endLasso = lost;

        if (endLasso)
            endLasso();
    }

    juce::Component::SafePointer<juce::Component> pressed;
    juce::Component::SafePointer<juce::Component> owner;
    std::function<void()> lost;
    bool watchesOwnership;
};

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

void LassoCombiner::endWhenPressIsLost(const juce::MouseEvent& press, juce::Component& owner,
                                       std::function<void()> lost)
{
    pressWatch = std::make_shared<PressWatch>(press.originalComponent, owner, std::move(lost));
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
    pressWatch.reset();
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
