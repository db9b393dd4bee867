#pragma once

#include "ui/components/cells/ClipComponent.h"
#include "ui/utility/ClipSelection.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Orvanta::UI::Base
{
/** What a lasso over clip cells selects: the clips of the cells in its area, combined as its keys say with the clips
    that were selected when it began. Shift adds to them, Ctrl or Alt toggles against them, and a plain lasso replaces
    them. JUCE's lasso combines the keys only with the cells its own set held as it began, and a selected clip out of
    view or too narrow for a cell has none: so that set starts empty and holds the cells in the lasso's area alone, and
    this does the combining. Message thread only. */
class LassoCombiner final
{
public:
    using ClipPtr = std::shared_ptr<Core::Sequencer::Clip>;
    using Cell = Components::ClipComponent;
    using CellSet = juce::SelectedItemSet<Cell*>;

    /** The cells a lasso found, as they were found, so that one deleted with its clip since is skipped, never touched.
     */
    using FoundCells = std::map<Cell*, juce::Component::SafePointer<Cell>>;

    /** As the lasso begins: remembers the selected clips and the keys, and empties the lasso's set and the cells it
        found without telling its listener, since that is no change of what the user selects. */
    void begin(const Utility::ClipSelection* selection, juce::ModifierKeys keys, CellSet& cells,
               juce::ChangeListener& listener, FoundCells& found);

    /** JUCE sends the rest of a gesture to the component pressed alone, and drops it once that component is deleted or
        leaves the owner: as a control linked to the selection is when a step of the lasso changes the selection. So
        that no lasso stays open and on screen with no release to end it, this calls `lost` soon after the component
        this press went to goes, until the lasso ends. */
    void endWhenPressIsLost(const juce::MouseEvent& press, juce::Component& owner, std::function<void()> lost);

    /** Before each step of the lasso is dragged: its keys decide how it combines. The first step makes the selection
        follow even when the lasso's set stays empty, since a plain lasso over empty space selects nothing. */
    void beginStep(juce::ModifierKeys keys, CellSet& cells);

    /** As the lasso ends, once its set's last change has been handled: what changes the set later replaces the
        selection, as a plain lasso does. */
    void end();

    /** Ends a lasso that is under way: its last step still combines with the selection it began with, its steps were
        one gesture, which ends here when it took any, and its set forgets the cells it found without telling its
        listener, since a change after the lasso ended would replace the selection. */
    void finish(juce::LassoComponent<Cell*>& lasso, CellSet& cells, juce::ChangeListener& listener,
                Utility::ClipSelection* selection, FoundCells& found);

    /** Whether the lasso under way has taken a step, so that its end finishes a selection gesture. */
    bool hasStepped() const { return stepped; }

    /** The clips too narrow for a cell that the lasso's latest step met; true when they differ from the step's before,
        since then the lasso's set may not change while the selection must. */
    bool meetNarrowClips(std::set<ClipPtr> clips);

    /** The clips in the lasso's area: those of the live cells in its set and the narrow clips it met. The cells found
        that are dead or left the set are forgotten. */
    std::set<ClipPtr> lassoed(const CellSet& cells, FoundCells& found) const;

    /** Makes the selection follow a change of the lasso's set: the clips in its area, combined with those selected as
        it began. The lasso's gesture goes on; finish() ends it. */
    void follow(Utility::ClipSelection& selection, const CellSet& cells, FoundCells& found) const;

    /** Makes the lasso's set hold these cells without telling its listener. */
    static void setQuietly(CellSet& cells, juce::ChangeListener& listener, const std::vector<Cell*>& wanted);

private:
    class PressWatch;

    std::set<ClipPtr> combine(std::set<ClipPtr> inArea) const;

    std::vector<std::weak_ptr<Core::Sequencer::Clip>> selectedAtStart;
    std::set<ClipPtr> narrowMet;
    juce::ModifierKeys lassoKeys;
    std::shared_ptr<PressWatch> pressWatch;
    bool active = false;
    bool stepped = false;
};
} // namespace Orvanta::UI::Base
